#pragma once

#include "platform/storage/DataFolder.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/storage/TempFolder.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <variant>

namespace DomainTest {

// Installs a key-value store in a fresh temporary data folder for each test, and uninstalls it
// after. OnDisk() opens a second connection, so it shows only what was flushed.
class SavedDataFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Platform::KeyValueStore::Install(Platform::KeyValueStore::Open(Platform::DataFolder(_folder.Path())));
    }
    void TearDown() override { Platform::KeyValueStore::Uninstall(); }

    static Platform::KeyValueStore& Store() { return Platform::KeyValueStore::Current(); }

    // Every flushed key with its value, as text: integers in decimal, strings quoted.
    std::map<std::string, std::string> OnDisk() const {
        Platform::KeyValueStore reader(Platform::KeyValueStore::Current().File());
        std::map<std::string, std::string> entries;
        for (const auto& entry : reader.Entries()) {
            if (const int* number = std::get_if<int>(&entry.value)) {
                entries[entry.key] = std::to_string(*number);
            } else {
                entries[entry.key] = "'" + std::get<std::string>(entry.value) + "'";
            }
        }
        return entries;
    }

    StorageTest::TempFolder _folder;
};

} // namespace DomainTest
