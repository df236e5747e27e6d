// The standalone's audio through a real JACK server: jackd with its dummy back end, started
// and stopped here under a server name of its own, drives the real processor the way the
// standalone shell does (a device manager feeding an AudioProcessorPlayer).

#include "engine/TalvenorAudioProcessor.h"
#include "support/MessagePump.h"
#include "support/RecordingSink.h"

#include <gtest/gtest.h>
#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_audio_utils/juce_audio_utils.h>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace
{
    struct ServerCase
    {
        int sampleRate;
        int blockSize;
    };

    void PrintTo (const ServerCase& c, std::ostream* os) { *os << c.sampleRate << " Hz, " << c.blockSize << " samples"; }

    // jackd with the dummy back end. It runs under `timeout`, so that it ends even if the
    // test never gets to stop it; stopping sends SIGTERM, which timeout passes on.
    class DummyJackServer
    {
    public:
        DummyJackServer (const juce::String& serverName, const ServerCase& config)
            : log (juce::File::createTempFile (".jackd.log"))
        {
            const juce::StringArray arguments { "timeout", "60", "jackd", "--no-realtime", "--name", serverName,
                                                // Each cycle waits for its client, however busy the
                                                // machine: no cycle is skipped and no client dropped.
                                                "--sync", "--timeout", "10000",
                                                "-d", "dummy",
                                                "--rate", juce::String (config.sampleRate),
                                                "--period", juce::String (config.blockSize) };
            std::vector<char*> argv;

            for (auto& argument : arguments)
                argv.push_back (const_cast<char*> (argument.toRawUTF8()));

            argv.push_back (nullptr);

            posix_spawn_file_actions_t actions;
            posix_spawn_file_actions_init (&actions);
            posix_spawn_file_actions_addopen (&actions, STDOUT_FILENO, log.getFullPathName().toRawUTF8(),
                                              O_WRONLY | O_CREAT | O_TRUNC, 0600);
            posix_spawn_file_actions_adddup2 (&actions, STDOUT_FILENO, STDERR_FILENO);

            if (posix_spawnp (&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
                pid = 0;

            posix_spawn_file_actions_destroy (&actions);
        }

        ~DummyJackServer()
        {
            stop();
            log.deleteFile();
        }

        bool hasExited()
        {
            if (pid == 0)
                return true;

            int status = 0;

            if (waitpid (pid, &status, WNOHANG) == pid)
            {
                pid = 0;
                return true;
            }

            return false;
        }

        void stop()
        {
            if (pid != 0)
            {
                kill (pid, SIGTERM);
                waitpid (pid, nullptr, 0);
                pid = 0;
            }
        }

        juce::String output() const { return log.loadFileAsString().trim(); }

    private:
        juce::File log;
        pid_t pid = 0;
    };

    // Points libjack at the test's own server for the lifetime of the object.
    class ScopedServerName
    {
    public:
        explicit ScopedServerName (const juce::String& name) { setenv ("JACK_DEFAULT_SERVER", name.toRawUTF8(), 1); }
        ~ScopedServerName() { unsetenv ("JACK_DEFAULT_SERVER"); }
    };

    // JACK servers running side by side disturb each other (clients fail to open, or the
    // dummy clock stalls), so test processes that ctest runs in parallel take turns here.
    class ScopedMachineWideTurn
    {
    public:
        ScopedMachineWideTurn() : fd (open ("/tmp/talvenor-jack-test.lock", O_RDWR | O_CREAT | O_CLOEXEC, 0666))
        {
            if (fd >= 0)
                flock (fd, LOCK_EX);
        }

        ~ScopedMachineWideTurn()
        {
            if (fd >= 0)
                close (fd);  // releases the lock
        }

    private:
        int fd;
    };

    juce::AudioIODeviceType* findType (juce::AudioDeviceManager& manager, const juce::String& name)
    {
        for (auto* type : manager.getAvailableDeviceTypes())
            if (type->getTypeName() == name)
                return type;

        return nullptr;
    }

    class StandaloneOnJack : public testing::TestWithParam<ServerCase> {};
}

TEST_P (StandaloneOnJack, ListsOpensAndFeedsTheProcessorAtTheServersRateAndBlockSize)
{
    const ScopedMachineWideTurn turn;
    const auto config = GetParam();
    const auto serverName = "talvenor-test-" + juce::String (getpid()) + "-" + juce::String (config.blockSize);
    const ScopedServerName useServer (serverName);

    juce::AudioDeviceManager manager;
    auto* jack = findType (manager, "JACK");
    ASSERT_NE (jack, nullptr) << "the device manager offers no JACK";

    DummyJackServer server (serverName, config);

    // The server's ports appear as the device "system" once it runs; until then each scan
    // has libjack complain on stderr, so scan only every 100 ms.
    const auto serverIsUp = [&]
    {
        jack->scanForDevices();
        return jack->getDeviceNames (false).contains ("system");
    };

    const auto upOrGone = [&]
    {
        juce::Thread::sleep (100);
        return server.hasExited() || serverIsUp();
    };

    if (! pumpUntil (upOrGone, 10000) || ! serverIsUp())
        GTEST_SKIP() << "jackd could not start a dummy server: "
                     << (server.output().isEmpty() ? juce::String ("no output") : server.output());

    SinkCallLog calls;
    RecordingSink sink (calls, 1);
    TalvenorAudioProcessor processor;
    processor.addAudioDataSink (&sink);

    juce::AudioProcessorPlayer player;
    player.setProcessor (&processor);
    manager.addAudioCallback (&player);

    manager.setCurrentAudioDeviceType ("JACK", true);
    auto setup = manager.getAudioDeviceSetup();
    setup.inputDeviceName = "system";
    setup.outputDeviceName = "system";
    setup.useDefaultInputChannels = true;
    setup.useDefaultOutputChannels = true;
    ASSERT_EQ (manager.setAudioDeviceSetup (setup, true), juce::String());

    auto* device = manager.getCurrentAudioDevice();
    ASSERT_NE (device, nullptr);
    EXPECT_EQ (device->getTypeName(), "JACK");
    EXPECT_EQ (device->getName(), "system");
    EXPECT_TRUE (device->isPlaying());

    const auto audioBlocks = [&]
    {
        std::vector<SinkCall> blocks;

        for (const auto& call : calls.snapshot())
            if (call.kind == SinkCall::Kind::audio)
                blocks.push_back (call);

        return blocks;
    };

    const auto arrived = pumpUntil ([&] { return audioBlocks().size() >= 16; }, 10000);

    manager.removeAudioCallback (&player);
    manager.closeAudioDevice();
    player.setProcessor (nullptr);
    processor.removeAudioDataSink (&sink);
    server.stop();

    ASSERT_TRUE (arrived) << "the processor received " << audioBlocks().size() << " blocks from JACK; jackd said:\n"
                          << server.output();

    bool preparedAtServerRate = false;

    for (const auto& call : calls.snapshot())
        if (call.kind == SinkCall::Kind::sampleRate)
            preparedAtServerRate = preparedAtServerRate || call.value == (double) config.sampleRate;

    EXPECT_TRUE (preparedAtServerRate) << "the processor was never prepared at " << config.sampleRate << " Hz";

    for (const auto& block : audioBlocks())
    {
        EXPECT_EQ (block.numSamples, config.blockSize);
        EXPECT_EQ (block.numChannels, 2);
    }
}

INSTANTIATE_TEST_SUITE_P (DummyServers, StandaloneOnJack,
                          testing::Values (ServerCase { 32000, 256 }, ServerCase { 96000, 2048 }),
                          [] (const testing::TestParamInfo<ServerCase>& paramInfo)
                          {
                              return std::to_string (paramInfo.param.sampleRate) + "Hz_" + std::to_string (paramInfo.param.blockSize) + "Samples";
                          });
