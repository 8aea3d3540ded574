#include "engine/platform/debug_console.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <map>
#include <variant>

#include "engine/platform/debug_flag.h"
#include "engine/base/log.h"

namespace eng {
namespace {

struct Command {
    std::string description;
    std::variant<std::function<void(int)>, std::function<void(const std::string&)>> action;
};

struct ConsoleState {
    std::map<std::string, Command, std::less<>> commands;
    std::string pending;  // input read so far without its line end
};

ConsoleState& State() {
    static ConsoleState state;
    return state;
}

constexpr std::size_t kMaxLine = 1024;  // a longer line is dropped, not run

std::string_view Trim(std::string_view s) {
    auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    return s;
}

}  // namespace

// The console is one of the developer aids, so it follows their single switch.
void DebugConsole::SetEnabled(bool on) { SetDebugEnabled(on); }
bool DebugConsole::Enabled() { return DebugEnabled(); }

void DebugConsole::RegisterInt(std::string name, std::string description,
                               std::function<void(int)> action) {
    State().commands[std::move(name)] = Command{std::move(description), std::move(action)};
}

void DebugConsole::RegisterText(std::string name, std::string description,
                                std::function<void(const std::string&)> action) {
    State().commands[std::move(name)] = Command{std::move(description), std::move(action)};
}

void DebugConsole::Unregister(std::string_view name) {
    auto& commands = State().commands;
    if (auto it = commands.find(name); it != commands.end()) commands.erase(it);
}

bool DebugConsole::Has(std::string_view name) {
    return State().commands.find(name) != State().commands.end();
}

std::vector<DebugConsole::CommandInfo> DebugConsole::Commands() {
    std::vector<CommandInfo> out;
    for (auto& [name, c] : State().commands)
        out.push_back({name, c.description, c.action.index() == 0 ? ArgKind::Int : ArgKind::Text});
    return out;
}

void DebugConsole::Clear() {
    State().commands.clear();
    State().pending.clear();
}

bool DebugConsole::Execute(std::string_view line) {
    line = Trim(line);
    if (!Enabled()) {
        LogWarning("Debug console is off");
        return false;
    }
    auto split = line.find_first_of(" \t");
    std::string_view name = line.substr(0, split);
    std::string_view arg = split == std::string_view::npos ? "" : Trim(line.substr(split));
    auto it = State().commands.find(name);
    if (name.empty() || it == State().commands.end()) {
        LogWarning(std::string("Unknown command: ") + std::string(name));
        return false;
    }
    // Copy the action: the command may replace or remove itself while it runs.
    auto action = it->second.action;
    if (auto* intAction = std::get_if<0>(&action)) {
        int value = 0;
        auto [end, ec] = std::from_chars(arg.data(), arg.data() + arg.size(), value);
        if (arg.empty() || ec != std::errc() || end != arg.data() + arg.size()) {
            LogWarning(std::string("Command ") + std::string(name) + " needs a whole number");
            return false;
        }
        if (*intAction) (*intAction)(value);
    } else {
        auto& textAction = std::get<1>(action);
        if (textAction) textAction(std::string(arg));
    }
    return true;
}

int DebugConsole::PollInput(int fd) {
    if (!Enabled()) return 0;
    int ran = 0;
    auto& pending = State().pending;
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 0) <= 0 || !(p.revents & (POLLIN | POLLHUP))) break;
        char buf[512];
        ssize_t n = read(fd, buf, sizeof buf);
        if (n <= 0) break;  // end of input or an error: nothing more this frame
        for (ssize_t i = 0; i < n; ++i) {
            if (buf[i] != '\n') {
                if (pending.size() <= kMaxLine) pending.push_back(buf[i]);
                continue;
            }
            if (pending.size() > kMaxLine) {
                LogWarning("Debug console line too long");
            } else if (!Trim(pending).empty()) {
                Execute(pending);
                ++ran;
            }
            pending.clear();
        }
    }
    return ran;
}

}  // namespace eng
