#include "engine/ui/typewriter.h"

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "engine/ui/rich_text.h"
#include "engine/ui/text.h"

namespace eng {
namespace {

constexpr std::string_view kOpen = "<color=#";
constexpr std::string_view kClose = "</color>";
constexpr size_t kOpenLength = kOpen.size() + 7;  // "<color=#RRGGBB>"

size_t CodePointLength(unsigned char lead) {
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

// Whether the text's tags are good: otherwise it is drawn as written, tags and all.
bool TagsApply(std::string_view text, bool richText) {
    if (!richText || text.find('<') == std::string_view::npos) return false;
    thread_local std::vector<TextRun> runs;
    return ParseRichText(text, {}, runs);
}

// Walks the text, calling visit(position, length) for each visible code point; at a good tag it
// calls tag(position, length, opens). Stops when visit returns false.
template <class Visit, class Tag>
void Walk(std::string_view text, bool tags, Visit&& visit, Tag&& tag) {
    size_t i = 0;
    while (i < text.size()) {
        if (tags && text[i] == '<') {
            const std::string_view rest = text.substr(i);
            if (rest.starts_with(kClose)) {
                tag(i, kClose.size(), false);
                i += kClose.size();
                continue;
            }
            if (rest.starts_with(kOpen)) {  // a good text has only good opening tags
                tag(i, kOpenLength, true);
                i += kOpenLength;
                continue;
            }
        }
        const size_t n = std::min(CodePointLength(static_cast<unsigned char>(text[i])), text.size() - i);
        if (!visit(i, n)) return;
        i += n;
    }
}

class TypewriterCore final : public detail::TweenCore {
public:
    std::function<void(const std::string&)> set;
    std::string text;
    bool tags = false;
    size_t total = 0;

protected:
    void Apply(float eased) override {
        const double exact = static_cast<double>(eased) * static_cast<double>(total);
        // A hair of slack, so that float progress such as 0.1 * 10 shows its whole character.
        size_t n = static_cast<size_t>(std::floor(exact + 1e-4));
        if (eased >= 1.0f) n = total;
        if (n > total) n = total;
        if (n == shown_) return;
        shown_ = n;
        set(n == total ? text : TypedPrefix(text, n, tags));
    }

private:
    size_t shown_ = std::numeric_limits<size_t>::max();
};

}  // namespace

size_t VisibleCharacters(std::string_view text, bool richText) {
    size_t n = 0;
    Walk(text, TagsApply(text, richText), [&](size_t, size_t) { return ++n, true; },
         [](size_t, size_t, bool) {});
    return n;
}

std::string TypedPrefix(std::string_view text, size_t visible, bool richText) {
    std::string out;
    if (visible == 0) return out;
    bool open = false;
    size_t shown = 0;
    Walk(
        text, TagsApply(text, richText),
        [&](size_t at, size_t n) {
            if (shown == visible) return false;
            out.append(text.substr(at, n));
            ++shown;
            return true;
        },
        [&](size_t at, size_t n, bool opens) {
            // A tag after the last character shown would only open an empty part.
            if (opens && shown == visible) return;
            out.append(text.substr(at, n));
            open = opens;
        });
    if (open) out.append(kClose);
    return out;
}

TweenHandle TypeText(std::function<void(const std::string&)> set, std::string text,
                     float duration, bool richText, TweenTarget target) {
    auto t = std::make_shared<TypewriterCore>();
    t->tags = TagsApply(text, richText);
    t->total = VisibleCharacters(text, richText);
    t->text = std::move(text);
    t->set = std::move(set);
    t->duration = duration;
    t->ease = Ease::Linear;
    t->target = std::move(target);
    detail::Register(t);
    return TweenHandle(t);
}

TweenHandle TypeText(Text& label, std::string text, float duration) {
    return TypeText([ref = label.Self<Text>()](const std::string& s) {
        if (Text* t = ref.Get()) t->text = s;
    }, std::move(text), duration, label.richText, TweenTarget(&label));
}

}  // namespace eng
