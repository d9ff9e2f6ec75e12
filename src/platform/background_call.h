// A call that may wait on a drive (a folder listed, a drive's name read), made on a thread of
// its own so that the window's thread never waits for it. Its answer is collected once it has
// come. A call that never returns costs a sleeping thread and nothing more: all it shares with
// the program is the slot its answer goes to.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

namespace tarnwick {

template <typename T>
class BackgroundCall {
 public:
  // Starts `call`, which must not throw and must hold nothing that may go away meanwhile.
  explicit BackgroundCall(std::function<T()> call) : slot_(std::make_shared<Slot>()) {
    std::thread([slot = slot_, call = std::move(call)] {
      T answer = call();
      const std::lock_guard lock(slot->mutex);
      slot->answer = std::move(answer);
      slot->answered.notify_all();
    }).detach();
  }

  bool Answered() const {
    const std::lock_guard lock(slot_->mutex);
    return slot_->answer.has_value();
  }

  // The answer, once it has come; nothing before (or after it was taken).
  std::optional<T> Take() {
    const std::lock_guard lock(slot_->mutex);
    return std::exchange(slot_->answer, std::nullopt);
  }

  // Waits up to `limit` for the answer: nothing when it has not come by then.
  std::optional<T> TakeWithin(std::chrono::milliseconds limit) {
    std::unique_lock lock(slot_->mutex);
    slot_->answered.wait_for(lock, limit, [this] { return slot_->answer.has_value(); });
    return std::exchange(slot_->answer, std::nullopt);
  }

 private:
  struct Slot {
    std::mutex mutex;
    std::condition_variable answered;
    std::optional<T> answer;
  };
  std::shared_ptr<Slot> slot_;
};

}  // namespace tarnwick
