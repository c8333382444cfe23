// A second thread for TextFilter's pieces: while it runs the command on one
// piece and hands the result on, the caller's thread decodes and cuts the
// next. Pieces run one at a time, in the order given.
#pragma once

#include "TextScan.h"

#include <atomic>
#include <exception>
#include <functional>
#include <string>
#include <thread>

class PieceRunner
{
  public:
    // What a piece goes through: its units (changed in place), where it stands
    // in the text, and how many units at its front belong to the last piece.
    using Work =
        std::function<void(std::u16string &piece, const engine::PieceEdges &, std::size_t)>;

    PieceRunner(Work work, std::size_t roomUnits);
    ~PieceRunner();
    PieceRunner(const PieceRunner &) = delete;
    PieceRunner &operator=(const PieceRunner &) = delete;

    // Once the thread has finished the last piece, gives it this one: piece is
    // exchanged for an empty buffer with room made. What the last piece threw
    // is thrown here, and then nothing more runs.
    void Run(std::u16string &piece, const engine::PieceEdges &edges, std::size_t context);
    // Waits until every piece given has run; throws what one threw.
    void Wait();

  private:
    enum State { Idle, Busy, Stopping };

    void Loop();
    void WaitIdle();

    Work work_;
    std::atomic<int> state_{Idle};
    std::exception_ptr failure_; // written by the thread while Busy, read while Idle
    std::u16string piece_;
    engine::PieceEdges edges_;
    char16_t following_[2] = {};
    std::size_t context_ = 0;
    std::thread thread_;
};
