/*
 * Turns the store's flush failure text into a sentence for the player; no failure text gives an
 * empty string.
 */
#include "SaveNotice.h"

#include "platform/storage/KeyValueStore.h"

namespace Hotel {

std::string SaveNotice(const Platform::KeyValueStore& store) {
    if (store.FlushFailure().empty()) {
        return {};
    }
    return "Your progress is not being saved: " + store.FlushFailure() +
           ". The game goes on and saves everything as soon as it can write again.";
}

} // namespace Hotel
