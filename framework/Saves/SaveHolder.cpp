#include "framework/Saves/detail/SaveHolder.h"

#include <stdexcept>

namespace corvela {

void SaveHolder::SetSave(std::shared_ptr<SaveData> save) {
    if (!save) throw std::logic_error("SaveHolder::SetSave: the save is null");
    if (pending.IsCompleted())
        throw std::logic_error("SaveHolder::SetSave: a save is already parked and was not retrieved yet");
    // A waiting retrieval resumes inside SetResult and replaces `pending`; the copy keeps the completing
    // state alive until SetResult returns.
    auto source = pending;
    source.SetResult(std::move(save));
}

engine::Task<std::shared_ptr<SaveData>> SaveHolder::RetreiveAsync() {
    auto parked = pending.GetTask();
    std::shared_ptr<SaveData> save = co_await parked;
    pending = engine::TaskCompletionSource<std::shared_ptr<SaveData>>();
    co_return save;
}

}  // namespace corvela
