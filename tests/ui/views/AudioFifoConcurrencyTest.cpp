#include "ui/views/AudioFifo.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace
{
    constexpr int blockSizes[] = { 1, 17, 512, 4096, 3, 256 };
    constexpr int numBlockSizes = (int) std::size (blockSizes);

    // Block numbers travel as floats, so they are kept below 2^23 and compared around that
    // circle; a whole number of block-size cycles fits in it.
    constexpr int numberCircle = numBlockSizes << 20;

    // The producer runs at most this many blocks ahead of the consumer's steps, so how many
    // blocks it has started measures how long the consumer has waited without any clock.
    constexpr int blocksPerConsumerStep = 4;
    constexpr int blocksAheadOfConsumer = 64;

    // Pushes numbered blocks until told to stop: left carries the block number (modulo the
    // circle), right the sample's place in its block. Counts each push as it starts and ends.
    struct NumberedProducer
    {
        AudioFifo& fifo;
        std::atomic<int> consumerSteps { 0 };
        std::atomic<int> pushesStarted { 0 };
        std::atomic<int> pushesFinished { 0 };
        std::atomic<bool> stop { false };

        void run()
        {
            std::vector<float> left (4096), right (4096);

            for (int block = 0; ! stop.load(); ++block)
            {
                while (block >= consumerSteps.load() * blocksPerConsumerStep + blocksAheadOfConsumer && ! stop.load())
                    std::this_thread::yield();

                const auto size = blockSizes[block % numBlockSizes];

                for (int i = 0; i < size; ++i)
                {
                    left[(size_t) i] = (float) (block % numberCircle);
                    right[(size_t) i] = (float) i;
                }

                pushesStarted.store (block + 1);
                fifo.push (left.data(), right.data(), size);
                pushesFinished.store (block + 1);
            }
        }
    };

    // The message thread's side: pulls, and checks every sample that reaches the rings.
    struct CheckingConsumer
    {
        AudioFifo& fifo;
        NumberedProducer& producer;
        int lastBlock = -1;
        int lastPlace = 0;
        int newestBlockSeen = -1;
        long long received = 0;
        int orderFaults = 0, capacityFaults = 0, channelFaults = 0;

        static int circleDistance (int from, int to) noexcept
        {
            return ((to - from) % numberCircle + numberCircle) % numberCircle;
        }

        void step()
        {
            producer.consumerSteps.fetch_add (1);

            const auto ready = fifo.getNumReady();

            if (ready < 0 || ready >= fifo.getCapacity())
                ++capacityFaults;

            const auto n = fifo.pullToHistory();
            received += n;

            const auto& ringLeft = fifo.getHistoryLeft();
            const auto& ringRight = fifo.getHistoryRight();
            const auto size = fifo.getHistorySize();

            for (int i = std::min (n, size); i > 0; --i)
            {
                const auto slot = (size_t) (((fifo.getHistoryWriteIndex() - i) % size + size) % size);
                const auto block = (int) ringLeft[slot];
                const auto place = (int) ringRight[slot];

                // Both channels of a slot come from the same block, and time only moves
                // forward; gaps are samples dropped while the FIFO was full or reset.
                if (block < 0 || block >= numberCircle || place < 0 || place >= blockSizes[block % numBlockSizes])
                {
                    ++channelFaults;
                    continue;
                }

                if (lastBlock >= 0)
                {
                    const auto forward = circleDistance (lastBlock, block);

                    if (forward >= numberCircle / 2 || (forward == 0 && place <= lastPlace))
                        ++orderFaults;
                }

                lastBlock = block;
                lastPlace = place;
            }

            if (n > 0)
                newestBlockSeen = lastBlock;
        }

        // Steps until a block numbered firstBlock or later has come out. False when the
        // producer has started far more blocks than that and none of them arrived.
        bool waitForBlockFrom (int firstBlock)
        {
            for (;;)
            {
                step();

                if (newestBlockSeen >= 0 && circleDistance (firstBlock, newestBlockSeen) < numberCircle / 2)
                    return true;

                if (producer.pushesStarted.load() > firstBlock + 10000)
                    return false;

                std::this_thread::yield();
            }
        }

        // Drains, then waits until the producer is inside the push of a long block, which
        // the drained FIFO has room for, so that the next reset meets a push that writes.
        void waitForLongPushInFlight()
        {
            constexpr int longBlock = 3;

            for (int attempt = 0; attempt < 1000; ++attempt)
            {
                step();

                // Until the producer has used up what this step allowed it.
                const auto allowed = producer.consumerSteps.load() * blocksPerConsumerStep + blocksAheadOfConsumer;

                for (int spins = 1; producer.pushesFinished.load() < allowed; ++spins)
                {
                    const auto started = producer.pushesStarted.load();

                    if (started != producer.pushesFinished.load() && (started - 1) % numBlockSizes == longBlock)
                        return;

                    if (spins % 1024 == 0)
                        std::this_thread::yield();
                }
            }
        }
    };
}

// One audio thread pushes a numbered signal while the message thread drains it, resets the
// capacity in the middle of pushes and resizes the rings. After every reset a block pushed
// after it must come out, in order. Work is bounded by counts, not by time.
TEST (AudioFifoConcurrency, ProducerAndConsumerKeepOrderAndTheFifoAlwaysResumes)
{
    constexpr int storage = 32768;
    constexpr int numResets = 100;
    const int capacities[] = { 16384, 4096, 32768, 2048, 8192, 100000 };
    const int ringSizes[] = { 32768, 40000, 32768 };

    AudioFifo fifo (storage, storage);
    NumberedProducer producer { fifo };
    CheckingConsumer consumer { fifo, producer };
    std::thread audioThread ([&] { producer.run(); });

    const auto firstArrived = consumer.waitForBlockFrom (0);
    auto resetsNotResumed = 0;

    for (int reset = 0; firstArrived && reset < numResets; ++reset)
    {
        consumer.waitForLongPushInFlight();
        fifo.resetFifo (capacities[reset % 6]);

        if (reset % 7 == 3)
            fifo.resizeHistory (ringSizes[(reset / 7) % 3]);

        // Samples from before the reset may be gone; a block started after it must arrive.
        const auto firstAfterReset = producer.pushesStarted.load();

        if (! consumer.waitForBlockFrom (firstAfterReset))
            ++resetsNotResumed;
    }

    producer.stop = true;
    audioThread.join();

    EXPECT_TRUE (firstArrived);
    EXPECT_EQ (resetsNotResumed, 0);
    EXPECT_EQ (consumer.capacityFaults, 0);
    EXPECT_EQ (consumer.orderFaults, 0);
    EXPECT_EQ (consumer.channelFaults, 0);

    // Whatever state the race left behind, the FIFO takes and returns a block.
    fifo.discardPending();
    std::vector<float> left (300, 0.5f), right (300, -0.5f);
    fifo.push (left.data(), right.data(), 300);
    EXPECT_EQ (fifo.pullToHistory(), 300);
}
