#include "ui/views/AudioFifo.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

// One audio thread pushes a numbered signal while the message thread drains, resets the
// capacity and resizes the rings. The amount of work is bounded, not the time.
TEST (AudioFifoConcurrency, ProducerAndConsumerKeepOrderAndTheFifoAlwaysResumes)
{
    constexpr int storage = 32768;
    constexpr int numBlocks = 16000000; // block numbers stay exact in a float
    constexpr int consumerIterations = 3000;
    AudioFifo fifo (storage, storage);

    std::atomic<bool> producerDone { false };
    std::atomic<int> iterationsDone { 0 };
    static constexpr int blockSizes[] = { 1, 17, 512, 4096, 3, 256 };

    // Left carries the block number, right the sample's place in its block.
    std::thread producer ([&]
    {
        std::vector<float> left (4096), right (4096);

        for (int block = 0; block < numBlocks && iterationsDone.load() < consumerIterations; ++block)
        {
            const auto size = blockSizes[block % 6];

            for (int i = 0; i < size; ++i)
            {
                left[(size_t) i] = (float) block;
                right[(size_t) i] = (float) i;
            }

            fifo.push (left.data(), right.data(), size);

            if (block % 64 == 0)
                std::this_thread::yield();
        }

        producerDone = true;
    });

    const int capacities[] = { 16384, 4096, 32768, 2048, 8192, 100000 };
    const int ringSizes[] = { 32768, 40000, 32768 };
    auto lastBlock = -1;
    auto lastPlace = 0;
    auto orderFaults = 0;
    auto capacityFaults = 0;
    auto channelFaults = 0;
    auto received = 0LL;

    for (int iteration = 0; ! producerDone.load(); ++iteration)
    {
        const auto capacity = fifo.getCapacity();
        const auto ready = fifo.getNumReady();

        if (ready < 0 || ready >= capacity)
            ++capacityFaults;

        const auto n = fifo.pullToHistory();
        received += n;

        const auto& ringLeft = fifo.getHistoryLeft();
        const auto& ringRight = fifo.getHistoryRight();
        const auto size = fifo.getHistorySize();
        const auto count = std::min (n, size);

        for (int i = count; i > 0; --i)
        {
            const auto slot = (size_t) (((fifo.getHistoryWriteIndex() - i) % size + size) % size);
            const auto block = (int) ringLeft[slot];
            const auto place = (int) ringRight[slot];

            // Both channels of a slot come from the same block, and time only moves forward;
            // gaps are samples dropped while the FIFO was full or reset.
            if (block < 0 || block >= numBlocks || place < 0 || place >= blockSizes[block % 6])
                ++channelFaults;

            if (block < lastBlock || (block == lastBlock && place <= lastPlace))
                ++orderFaults;

            lastBlock = block;
            lastPlace = place;
        }

        if (iteration % 50 == 25)
            fifo.resetFifo (capacities[(iteration / 50) % 6]);

        if (iteration % 170 == 85)
            fifo.resizeHistory (ringSizes[(iteration / 170) % 3]);

        iterationsDone = iteration + 1;
        std::this_thread::yield();
    }

    producer.join();

    EXPECT_EQ (capacityFaults, 0);
    EXPECT_EQ (orderFaults, 0);
    EXPECT_EQ (channelFaults, 0);
    EXPECT_GT (received, 0);

    // Whatever state the race left behind, the FIFO takes and returns a block.
    fifo.discardPending();
    std::vector<float> left (300, 0.5f), right (300, -0.5f);
    fifo.push (left.data(), right.data(), 300);
    EXPECT_EQ (fifo.pullToHistory(), 300);
}
