/*
 * Gives a test a private directory under the system's temporary folder to write files into, and
 * deletes it when the object goes out of scope.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

namespace RenderTest {

// A fresh folder of icon files for one test, removed after it.
class IconFolder {
public:
    IconFolder() {
        // Null outside a running test, so create the folder inside a test body.
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id keeps test processes running side by side apart.
        path = std::filesystem::temp_directory_path() /
               ("hotel-icons-" + std::string(info->name()) + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~IconFolder() {
        // The overload with an error code does not throw on a failed removal, which would end the
        // program from a destructor.
        std::error_code error;
        std::filesystem::remove_all(path, error);
    }
    // A copy would delete the same folder twice.
    IconFolder(const IconFolder&) = delete;
    IconFolder& operator=(const IconFolder&) = delete;

    void Write(const std::string& name, const std::string& text) const { std::ofstream(path / name) << text; }

    std::filesystem::path path;
};

} // namespace RenderTest
