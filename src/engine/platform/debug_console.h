#pragma once
// A small developer console: named commands taking one int or one text argument, typed as a
// line ("cl 3") on standard input or passed to Execute. Off unless the game runs with --debug;
// while off, nothing runs.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class DebugConsole {
public:
    enum class ArgKind { Int, Text };
    struct CommandInfo {
        std::string name;
        std::string description;
        ArgKind kind;
    };

    // The same switch as DebugEnabled() (debug_flag.h).
    static void SetEnabled(bool on);
    static bool Enabled();

    // Registering a name again replaces the earlier command.
    static void RegisterInt(std::string name, std::string description,
                            std::function<void(int)> action);
    static void RegisterText(std::string name, std::string description,
                             std::function<void(const std::string&)> action);
    static void Unregister(std::string_view name);
    static bool Has(std::string_view name);
    static std::vector<CommandInfo> Commands();  // sorted by name
    static void Clear();                          // drops every command (tests)

    // Runs one line: the command name, then the argument after whitespace. An int command
    // needs a whole decimal number; a text command takes the rest of the line, trimmed.
    // False (and a log line) when the console is off, the name is unknown or the argument
    // does not fit; true when the command ran.
    static bool Execute(std::string_view line);

    // Reads whatever is waiting on the file descriptor without blocking and runs each
    // complete line; a partial line is kept for the next call. Call once per frame on the
    // main thread (fd 0 is standard input). Returns the number of lines run.
    static int PollInput(int fd = 0);
};

}  // namespace eng
