// A first-in first-out queue in a ring of a power of two that grows when full:
// for the queues that take and give an entry for each line of a text, where a
// deque makes and frees a block every few entries and finds an entry by a
// division. Not part of the engine's interface.
#pragma once

#include <cstddef>
#include <vector>

namespace engine
{

template <typename T> class RingQueue
{
  public:
    bool empty() const { return size_ == 0; }
    std::size_t size() const { return size_; }
    T &front() { return slots_[head_]; }
    const T &front() const { return slots_[head_]; }
    T &back() { return (*this)[size_ - 1]; }
    const T &back() const { return (*this)[size_ - 1]; }
    T &operator[](std::size_t i) { return slots_[(head_ + i) & mask_]; }
    const T &operator[](std::size_t i) const { return slots_[(head_ + i) & mask_]; }

    void push_back(const T &value)
    {
        if (size_ == slots_.size())
            Grow();
        slots_[(head_ + size_) & mask_] = value;
        ++size_;
    }
    void pop_front()
    {
        head_ = (head_ + 1) & mask_;
        --size_;
    }

  private:
    void Grow()
    {
        std::vector<T> larger(slots_.empty() ? 16 : 2 * slots_.size());
        for (std::size_t i = 0; i < size_; ++i)
            larger[i] = (*this)[i];
        slots_.swap(larger);
        head_ = 0;
        mask_ = slots_.size() - 1;
    }

    std::vector<T> slots_;
    std::size_t head_ = 0;
    std::size_t size_ = 0;
    std::size_t mask_ = 0; // slots_.size() - 1, kept: the size is a division away
};

} // namespace engine
