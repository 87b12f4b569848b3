#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace Platform {

// Content that cannot be used: every problem found in one file (or one load), one line each,
// naming the file, the object path and the field. what() lists them all.
class ContentError : public std::runtime_error {
public:
    explicit ContentError(std::vector<std::string> problems);

    const std::vector<std::string>& Problems() const { return _problems; }

private:
    std::vector<std::string> _problems;
};

// An asset record that is missing or invalid.
class AssetLoadError : public ContentError {
public:
    AssetLoadError(std::vector<std::string> problems, bool missing)
        : ContentError(std::move(problems)), _missing(missing) {}

    // No file holds the asset (as opposed to a file with bad contents).
    bool Missing() const { return _missing; }

private:
    bool _missing;
};

} // namespace Platform
