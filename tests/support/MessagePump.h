#pragma once

#include <functional>

// Runs the message loop of a test's own thread: for a while, or until a condition holds
// (false if it never did within the time given).
void pumpMessages (int milliseconds);
bool pumpUntil (const std::function<bool()>& condition, int timeoutMilliseconds = 5000);
