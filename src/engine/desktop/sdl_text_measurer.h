#pragma once
// Text sizes measured with SDL2_ttf and the DejaVu font the desktop draws with.
#include <map>
#include <memory>
#include <utility>

#include "engine/ui/text_metrics.h"

typedef struct _TTF_Font TTF_Font;

namespace eng {

class SdlTextMeasurer final : public TextMeasurer {
public:
    // Null when SDL2_ttf or the font cannot be opened.
    static std::unique_ptr<SdlTextMeasurer> Create();
    ~SdlTextMeasurer() override;
    float LineWidth(std::string_view utf8, int fontSize, bool bold) override;
    float LineHeight(int fontSize, bool bold) override;

private:
    SdlTextMeasurer() = default;
    TTF_Font* Font(int size, bool bold);
    std::map<std::pair<int, bool>, TTF_Font*> fonts_;
    FixedTextMeasurer fallback_;
};

}  // namespace eng
