#include "DeviceProfile.h"

#include "ConsoleText.h"

#include <charconv>
#include <fstream>
#include <set>
#include <sstream>

namespace devsim {

namespace {

constexpr int maxDelayMs = 600000;

void appendLine(std::string& text, const std::string& line, bool first)
{
    if (!first)
        text += "\r\n";
    text += line;
}

class Parser {
public:
    Parser(std::string_view text, const std::string& source) : text_(text), source_(source) {}

    DeviceProfile run()
    {
        std::size_t start = 0;
        while (start <= text_.size()) {
            auto end = text_.find('\n', start);
            if (end == std::string_view::npos)
                end = text_.size();
            auto line = text_.substr(start, end - start);
            if (!line.empty() && line.back() == '\r')
                line.remove_suffix(1);
            ++lineNumber_;
            handleLine(trimBlanks(line));
            start = end + 1;
        }
        return std::move(profile_);
    }

private:
    [[noreturn]] void fail(const std::string& message) const { throw ProfileError(source_, lineNumber_, message); }

    std::string value(std::string_view raw) const
    {
        if (raw.empty() || raw.front() != '"')
            return std::string(raw);
        if (raw.size() < 2 || raw.back() != '"')
            fail("a quoted value needs its closing quote");
        auto text = unescapeBytes(raw.substr(1, raw.size() - 2));
        if (!text)
            fail("bad escape in quoted value");
        return *text;
    }

    int number(const std::string& text, int low, int high) const
    {
        int result = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), result);
        if (error != std::errc() || end != text.data() + text.size() || result < low || result > high)
            fail("expected a whole number from " + std::to_string(low) + " to " + std::to_string(high) + ", got \"" + text + "\"");
        return result;
    }

    bool yesNo(const std::string& text) const
    {
        if (text == "yes" || text == "on" || text == "true")
            return true;
        if (text == "no" || text == "off" || text == "false")
            return false;
        fail("expected yes or no, got \"" + text + "\"");
    }

    PromptMode promptMode(const std::string& text) const
    {
        if (text == "same")
            return PromptMode::Same;
        if (text == "split")
            return PromptMode::Split;
        if (text == "none")
            return PromptMode::None;
        fail("prompt-mode is same, split or none, not \"" + text + "\"");
    }

    void handleLine(std::string_view line)
    {
        if (line.empty() || line.front() == '#' || line.front() == ';')
            return;
        if (line.front() == '[') {
            if (line.back() != ']')
                fail("a section header ends with ]");
            openSection(trimBlanks(line.substr(1, line.size() - 2)));
            return;
        }
        const auto equals = line.find('=');
        if (equals == std::string_view::npos)
            fail("expected key = value");
        const std::string key(trimBlanks(line.substr(0, equals)));
        const std::string text = value(trimBlanks(line.substr(equals + 1)));
        if (section_ == Section::None)
            fail("key \"" + key + "\" before any section");
        if (section_ == Section::Device)
            deviceKey(key, text);
        else
            commandKey(key, text);
    }

    void openSection(std::string_view header)
    {
        seenKeys_.clear();
        if (header == "device") {
            section_ = Section::Device;
            return;
        }
        constexpr std::string_view commandWord = "command";
        if (header.substr(0, commandWord.size()) != commandWord || header.size() <= commandWord.size()
            || (header[commandWord.size()] != ' ' && header[commandWord.size()] != '\t'))
            fail("unknown section [" + std::string(header) + "]; sections are [device] and [command TEXT]");
        CommandRule rule;
        std::string name = value(trimBlanks(header.substr(commandWord.size())));
        if (!name.empty() && name.back() == '*') {
            rule.prefix = true;
            name.pop_back();
        }
        if (name.empty() && !rule.prefix)
            fail("a command section needs its command text");
        rule.command = name;
        if (!commandNames_.insert((rule.prefix ? "*" : "=") + name).second)
            fail("command \"" + name + "\" is given twice");
        profile_.commands.push_back(std::move(rule));
        section_ = Section::Command;
    }

    // Text keys may repeat, one line each; every other key is given once.
    bool firstUse(const std::string& key, bool repeatable)
    {
        const bool first = seenKeys_.insert(key).second;
        if (!first && !repeatable)
            fail("key \"" + key + "\" is given twice");
        return first;
    }

    void deviceKey(const std::string& key, const std::string& text)
    {
        auto& p = profile_;
        const bool multiLine = key == "greeting" || key == "welcome" || key == "menu" || key == "maintenance-menu"
            || key == "refusal" || key == "unknown-reply";
        const bool first = firstUse(key, multiLine);
        if (key == "login-style") {
            if (text == "login-password")
                p.loginStyle = LoginStyle::LoginPassword;
            else if (text == "password-only")
                p.loginStyle = LoginStyle::PasswordOnly;
            else if (text == "menu")
                p.loginStyle = LoginStyle::Menu;
            else if (text == "none")
                p.loginStyle = LoginStyle::None;
            else if (text == "silent")
                p.loginStyle = LoginStyle::Silent;
            else
                fail("login-style is login-password, password-only, menu, none or silent, not \"" + text + "\"");
        } else if (key == "login") {
            p.login = text;
        } else if (key == "password") {
            p.password = text;
        } else if (key == "prompt") {
            p.prompt = text;
        } else if (key == "login-prompt") {
            p.loginPrompt = text;
        } else if (key == "password-prompt") {
            p.passwordPrompt = text;
        } else if (key == "login-attempts") {
            p.loginAttempts = number(text, 1, 1000);
        } else if (key == "echo") {
            p.echo = yesNo(text);
        } else if (key == "prompt-mode") {
            p.promptMode = promptMode(text);
        } else if (key == "split-delay") {
            p.splitDelayMs = number(text, 0, maxDelayMs);
        } else if (key == "greeting") {
            appendLine(p.greeting, text, first);
        } else if (key == "welcome") {
            appendLine(p.welcome, text, first);
        } else if (key == "menu") {
            appendLine(p.menu, text, first);
        } else if (key == "maintenance-menu") {
            appendLine(p.maintenanceMenu, text, first);
        } else if (key == "refusal") {
            if (first)
                p.refusal.emplace();
            appendLine(*p.refusal, text, first);
        } else if (key == "unknown-reply") {
            if (first)
                p.unknownReply.clear();
            appendLine(p.unknownReply, text, first);
        } else {
            fail("unknown key \"" + key + "\" in [device]");
        }
    }

    void commandKey(const std::string& key, const std::string& text)
    {
        auto& rule = profile_.commands.back();
        const bool first = firstUse(key, key == "reply" || key == "first-reply");
        if (key == "reply") {
            appendLine(rule.reply, text, first);
        } else if (key == "first-reply") {
            if (first)
                rule.firstReply.emplace();
            appendLine(*rule.firstReply, text, first);
        } else if (key == "delay") {
            rule.delayMs = number(text, 0, maxDelayMs);
        } else if (key == "prompt-mode") {
            rule.promptMode = promptMode(text);
        } else if (key == "action") {
            if (text == "reply")
                rule.action = CommandAction::Reply;
            else if (text == "drop")
                rule.action = CommandAction::Drop;
            else if (text == "close")
                rule.action = CommandAction::Close;
            else if (text == "set-password")
                rule.action = CommandAction::SetPassword;
            else
                fail("action is reply, drop, close or set-password, not \"" + text + "\"");
            if (rule.action == CommandAction::SetPassword && !rule.prefix)
                fail("set-password needs a prefix command such as [command sys password *]");
        } else {
            fail("unknown key \"" + key + "\" in [command]");
        }
    }

    enum class Section { None, Device, Command };

    std::string_view text_;
    std::string source_;
    int lineNumber_ = 0;
    Section section_ = Section::None;
    std::set<std::string> seenKeys_;
    std::set<std::string> commandNames_;
    DeviceProfile profile_;
};

} // namespace

ProfileError::ProfileError(const std::string& source, int line, const std::string& message)
    : std::runtime_error(source + (line > 0 ? ":" + std::to_string(line) : std::string()) + ": " + message)
    , line_(line)
{
}

const CommandRule* DeviceProfile::findCommand(std::string_view line) const
{
    const CommandRule* best = nullptr;
    for (const auto& rule : commands) {
        if (!rule.prefix) {
            if (line == rule.command)
                return &rule;
        } else if (line.substr(0, rule.command.size()) == rule.command
                   && (!best || rule.command.size() > best->command.size())) {
            best = &rule;
        }
    }
    return best;
}

std::string DeviceProfile::refusalText() const
{
    if (refusal)
        return *refusal;
    // Every client recognises a credential prompt that comes back; the password styles show it
    // twice in one write, as a console does that reads the client's next lines as new attempts.
    if (loginStyle == LoginStyle::LoginPassword)
        return "\r\nLogin incorrect\r\n\r\n" + loginPrompt;
    return "\r\n" + passwordPrompt + "\r\n" + passwordPrompt;
}

std::string DeviceProfile::menuText() const
{
    if (!menu.empty())
        return menu;
    return "\r\n"
           "                      Main Menu\r\n"
           "\r\n"
           "   1. General Setup                 21. Filter Set Configuration\r\n"
           "   2. WAN Setup                     23. System Password\r\n"
           "   3. LAN Setup                     24. System Maintenance\r\n"
           "   4. Internet Access Setup         99. Exit\r\n"
           "\r\n"
           "   Communications and console: 24, then 8\r\n"
           "\r\n"
           "   Enter Menu Selection Number: ";
}

std::string DeviceProfile::maintenanceMenuText() const
{
    if (!maintenanceMenu.empty())
        return maintenanceMenu;
    return "\r\n"
           "                  System Maintenance\r\n"
           "\r\n"
           "   1. System Status\r\n"
           "   2. System Information\r\n"
           "   4. Upload Firmware\r\n"
           "   5. Backup Configuration\r\n"
           "   8. Command Interpreter Mode\r\n"
           "\r\n"
           "   Enter Menu Selection Number: ";
}

DeviceProfile DeviceProfile::parse(std::string_view text, const std::string& sourceName)
{
    return Parser(text, sourceName).run();
}

DeviceProfile DeviceProfile::load(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw ProfileError(file.string(), 0, "cannot be opened");
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad())
        throw ProfileError(file.string(), 0, "cannot be read");
    return parse(text.str(), file.string());
}

} // namespace devsim
