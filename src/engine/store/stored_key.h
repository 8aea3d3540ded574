#pragma once
// Typed stored-settings keys: a key names its value's type and default once, so a read can
// neither repeat the default nor use the wrong type. A family of keys (a fixed text joined to
// an identifier) makes its keys on demand. The game's table of keys is core/player_keys.h.
#include <algorithm>
#include <charconv>
#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/store/settings.h"

namespace eng {

// A text key's value type is std::string_view (its default is a literal); it reads as a string.
template <class T>
concept StoredValue =
    std::is_same_v<T, int> || std::is_same_v<T, float> || std::is_same_v<T, std::string_view>;

// The default of a key: a constant, or a tuning value read when the key is read.
template <StoredValue T>
struct StoredDefault {
    constexpr StoredDefault(T v) : value(v) {}  // NOLINT: a literal default reads naturally
    constexpr StoredDefault(T (*f)()) : read(f) {}
    constexpr StoredDefault(const char* text)
        requires std::is_same_v<T, std::string_view>
        : value(text) {}
    T Get() const { return read ? read() : value; }
    T value{};
    T (*read)() = nullptr;
};

template <StoredValue T, class Name>
class BasicStoredKey {
public:
    using Value = std::conditional_t<std::is_same_v<T, std::string_view>, std::string, T>;

    constexpr BasicStoredKey(Name name, StoredDefault<T> def) : name_(std::move(name)), def_(def) {}

    constexpr std::string_view name() const { return name_; }
    T defaultValue() const { return def_.Get(); }

    // A missing key, or one stored as another type, gives the default.
    Value Get(SettingsStore& s = Settings()) const { return GetOr(def_.Get(), s); }
    // For the few keys whose default the caller knows (the first entry of a list).
    Value GetOr(T fallback, SettingsStore& s = Settings()) const {
        if constexpr (std::is_same_v<T, int>) return s.GetInt(name_, fallback);
        else if constexpr (std::is_same_v<T, float>) return s.GetFloat(name_, fallback);
        else return s.GetString(name_, fallback);
    }
    void Set(T value, SettingsStore& s = Settings()) const {
        if constexpr (std::is_same_v<T, int>) s.SetInt(name_, value);
        else if constexpr (std::is_same_v<T, float>) s.SetFloat(name_, value);
        else s.SetString(name_, value);
    }
    bool Exists(SettingsStore& s = Settings()) const { return s.HasKey(name_); }
    void Delete(SettingsStore& s = Settings()) const { s.DeleteKey(name_); }

private:
    Name name_;
    StoredDefault<T> def_;
};

// A key of fixed text, a constant of the key table.
template <StoredValue T>
using StoredKey = BasicStoredKey<T, std::string_view>;

// The text of a made key, kept in place when it is short: reading a song's value while a list
// scrolls costs no heap allocation.
class MadeKeyText {
public:
    MadeKeyText(std::string_view a, std::string_view b = {}, std::string_view c = {}) {
        size_ = a.size() + b.size() + c.size();
        if (size_ > sizeof short_) {
            long_.reserve(size_);
            long_.append(a).append(b).append(c);
            return;
        }
        char* out = short_;
        for (std::string_view part : {a, b, c}) out = std::copy(part.begin(), part.end(), out);
    }
    MadeKeyText(const std::string& text) : MadeKeyText(std::string_view(text)) {}  // NOLINT
    MadeKeyText(const MadeKeyText& o) : size_(o.size_), long_(o.long_) {
        std::copy(o.short_, o.short_ + (long_.empty() ? size_ : 0), short_);
    }
    MadeKeyText& operator=(const MadeKeyText& o) {
        if (this != &o) {
            size_ = o.size_;
            long_ = o.long_;
            std::copy(o.short_, o.short_ + (long_.empty() ? size_ : 0), short_);
        }
        return *this;
    }
    operator std::string_view() const {  // NOLINT: reads as the text it holds
        return long_.empty() ? std::string_view(short_, size_) : std::string_view(long_);
    }

private:
    std::size_t size_ = 0;
    char short_[96];
    std::string long_;
};

// A key made from a family and an identifier.
template <StoredValue T>
using MadeKey = BasicStoredKey<T, MadeKeyText>;

namespace stored_key_detail {
struct Decimal {
    explicit Decimal(int n) : end(std::to_chars(digits, digits + sizeof digits, n).ptr) {}
    std::string_view text() const { return {digits, static_cast<std::size_t>(end - digits)}; }
    char digits[16];
    const char* end;
};
}  // namespace stored_key_detail

// Keys made as text + id (a prefix + a song id); a number id is written in decimal.
template <StoredValue T>
struct StoredPrefix {
    std::string_view text;
    StoredDefault<T> def;
    MadeKey<T> operator()(std::string_view id) const {
        return {MadeKeyText(text, id), def};
    }
    MadeKey<T> operator()(int n) const { return (*this)(stored_key_detail::Decimal(n).text()); }
};

// Keys made as id + text (an event id + a key; an empty id gives the text alone).
template <StoredValue T>
struct StoredSuffix {
    std::string_view text;
    StoredDefault<T> def;
    MadeKey<T> operator()(std::string_view id) const {
        return {MadeKeyText(id, text), def};
    }
};

// Keys made as id + text + id (a chooser id + a key + a model id).
template <StoredValue T>
struct StoredInfix {
    std::string_view text;
    StoredDefault<T> def;
    MadeKey<T> operator()(std::string_view front, std::string_view back) const {
        return {MadeKeyText(front, text, back), def};
    }
    MadeKey<T> operator()(std::string_view front, int n) const {
        return (*this)(front, stored_key_detail::Decimal(n).text());
    }
};

// How a table entry makes its keys, for checks over the whole table.
enum class StoredShape { Fixed, Prefix, Suffix, Infix };
struct StoredKeyText {
    std::string_view text;
    StoredShape shape;
    template <StoredValue T>
    constexpr StoredKeyText(const StoredKey<T>& k) : text(k.name()), shape(StoredShape::Fixed) {}
    template <StoredValue T>
    constexpr StoredKeyText(const StoredPrefix<T>& k) : text(k.text), shape(StoredShape::Prefix) {}
    template <StoredValue T>
    constexpr StoredKeyText(const StoredSuffix<T>& k) : text(k.text), shape(StoredShape::Suffix) {}
    template <StoredValue T>
    constexpr StoredKeyText(const StoredInfix<T>& k) : text(k.text), shape(StoredShape::Infix) {}
    constexpr StoredKeyText(std::string_view t, StoredShape s) : text(t), shape(s) {}
};

}  // namespace eng
