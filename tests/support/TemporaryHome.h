#pragma once

#include <juce_core/juce_core.h>

#include <cstdlib>
#include <optional>
#include <string>

// Points HOME and XDG_CONFIG_HOME at a fresh temporary folder, unique across processes
// running at once, for its lifetime, so per-user files land there; then puts both back and
// removes the folder. Create it before starting threads or processes that read the
// environment.
class TemporaryHome
{
public:
    TemporaryHome()
        : folder (juce::File::getSpecialLocation (juce::File::tempDirectory)
                      .getChildFile ("TalvenorHome-" + juce::Uuid().toString())),
          savedHome (read ("HOME")),
          savedConfigHome (read ("XDG_CONFIG_HOME"))
    {
        folder.createDirectory();
        ::setenv ("HOME", folder.getFullPathName().toRawUTF8(), 1);
        ::setenv ("XDG_CONFIG_HOME", getConfigFolder().getFullPathName().toRawUTF8(), 1);
    }

    ~TemporaryHome()
    {
        restore ("HOME", savedHome);
        restore ("XDG_CONFIG_HOME", savedConfigHome);
        folder.deleteRecursively();
    }

    const juce::File& getFolder() const noexcept { return folder; }
    juce::File getConfigFolder() const { return folder.getChildFile (".config"); }

private:
    static std::optional<std::string> read (const char* name)
    {
        if (const auto* value = std::getenv (name))
            return std::string (value);

        return std::nullopt;
    }

    static void restore (const char* name, const std::optional<std::string>& value)
    {
        if (value.has_value())
            ::setenv (name, value->c_str(), 1);
        else
            ::unsetenv (name);
    }

    const juce::File folder;
    const std::optional<std::string> savedHome, savedConfigHome;

    JUCE_DECLARE_NON_COPYABLE (TemporaryHome)
};
