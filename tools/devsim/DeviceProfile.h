#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace devsim {

// How the console greets a new connection.
enum class LoginStyle {
    LoginPassword, // "Login: ", then "Password: ", then the prompt
    PasswordOnly,  // "Password: ", then the prompt
    Menu,          // "Password: ", then a menu; "24" opens maintenance, "8" there opens the prompt
    None,          // the prompt at once
    Silent,        // the greeting (if any), then nothing: never a login prompt
};

// How the command prompt follows a reply.
enum class PromptMode {
    Same,  // reply and prompt in one write
    Split, // the prompt's second half in a second write, split-delay later
    None,  // no prompt at all after the reply
};

// What a command does besides replying.
enum class CommandAction {
    Reply,       // reply and prompt
    Drop,        // close the connection at once, without a reply
    Close,       // reply (no prompt), then close: the console's exit commands
    SetPassword, // the rest of the line after the command's prefix becomes the login password
};

struct CommandRule {
    std::string command;   // the whole line, or its prefix when `prefix` is set
    bool prefix = false;
    std::string reply;     // the reply body, without the final line end
    std::optional<std::string> firstReply; // the body of the first run in a session, when set
    int delayMs = 0;
    std::optional<PromptMode> promptMode; // the device's mode when unset
    CommandAction action = CommandAction::Reply;
};

class ProfileError : public std::runtime_error {
public:
    ProfileError(const std::string& source, int line, const std::string& message);
    int line() const { return line_; }

private:
    int line_;
};

// One model's console: its login dialogue, prompt and command replies. The defaults are those of
// a factory-fresh device with a "ras> " prompt and no commands known.
struct DeviceProfile {
    LoginStyle loginStyle = LoginStyle::LoginPassword;
    std::string login = "admin";
    std::string password = "6381";
    std::string prompt = "ras> ";
    std::string greeting;                  // shown on connect, before any login prompt
    std::string loginPrompt = "Login: ";
    std::string passwordPrompt = "Password: ";
    std::string welcome;                   // shown after a good login, before the prompt or menu
    std::optional<std::string> refusal;    // after bad credentials; the style's own text when unset
    int loginAttempts = 3;                 // bad logins before the console hangs up
    std::string menu;                      // the main menu (Menu style); a built-in one when empty
    std::string maintenanceMenu;           // the menu that "24" opens; a built-in one when empty
    std::string unknownReply = "Invalid command";
    bool echo = false;                     // echo command lines and the login name, never passwords
    PromptMode promptMode = PromptMode::Same;
    int splitDelayMs = 50;
    std::vector<CommandRule> commands;

    // The rule for a received line: an exact rule first, else the longest matching prefix rule.
    const CommandRule* findCommand(std::string_view line) const;

    // The text sent after bad credentials.
    std::string refusalText() const;
    std::string menuText() const;
    std::string maintenanceMenuText() const;

    // Throw ProfileError naming the source and line of the first fault.
    static DeviceProfile parse(std::string_view text, const std::string& sourceName = "profile");
    static DeviceProfile load(const std::filesystem::path& file);
};

} // namespace devsim
