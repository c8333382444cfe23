#include "PieceRunner.h"

#include <algorithm>
#include <utility>

PieceRunner::PieceRunner(Work work, std::size_t roomUnits) : work_(std::move(work))
{
    piece_.reserve(roomUnits);
    thread_ = std::thread([this] { Loop(); });
}

PieceRunner::~PieceRunner()
{
    WaitIdle();
    state_.store(Stopping);
    state_.notify_all();
    thread_.join();
}

// The state tells who owns the piece and the failure: the thread while Busy,
// the caller while Idle. Waiting on the atomic spins a little before it sleeps,
// which suits pieces that take a fraction of a millisecond.
void PieceRunner::Loop()
{
    for (;;) {
        state_.wait(Idle);
        if (state_.load() == Stopping)
            return;
        if (!failure_) {
            try {
                work_(piece_, edges_, context_);
            } catch (...) {
                failure_ = std::current_exception();
            }
        }
        piece_.clear();
        state_.store(Idle);
        state_.notify_all();
    }
}

void PieceRunner::WaitIdle()
{
    for (int s = state_.load(); s == Busy; s = state_.load())
        state_.wait(Busy);
}

void PieceRunner::Run(std::u16string &piece, const engine::PieceEdges &edges, std::size_t context)
{
    Wait();
    piece_.swap(piece);
    edges_ = edges;
    const std::size_t kept = std::min(edges.following.size(), std::size(following_));
    std::copy_n(edges.following.begin(), kept, following_);
    edges_.following = std::u16string_view(following_, kept);
    context_ = context;
    state_.store(Busy);
    state_.notify_all();
}

void PieceRunner::Wait()
{
    WaitIdle();
    if (failure_)
        std::rethrow_exception(failure_);
}
