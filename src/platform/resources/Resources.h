#pragma once

#include "platform/scene/FieldVisitor.h"

#include <filesystem>
#include <memory>
#include <string_view>
#include <typeinfo>

namespace Platform {

// Asset records (any type with Fields(FieldVisitor&)) read from JSON files of the content folder:
// the asset "GameConfig" is content/assets/GameConfig.json, "rooms/Room1" is
// content/assets/rooms/Room1.json, and a bare name not found there is looked up by file name in
// the folders below content/assets. The file is an object of the record's fields, in the scene
// file notation (SceneFile.h); fields left out keep the record's defaults, references to objects
// are not allowed, and asset fields load their assets by name in turn. Each asset is read once
// per engine and shared: loading the same type and name again gives the same record.
//
// A missing asset or a file with problems throws AssetLoadError, naming the file and the field.
class Resources {
public:
    template <class T>
    static std::shared_ptr<const T> Load(std::string_view name) {
        static_assert(Detail::HasFields<T>::value, "an asset record declares Fields(FieldVisitor&)");
        return std::static_pointer_cast<const T>(
            LoadErased(typeid(T), name, [](FieldVisitor& reader) -> std::shared_ptr<const void> {
                auto record = std::make_shared<T>();
                record->Fields(reader);
                return record;
            }));
    }

    // The file an asset name stands for; empty when there is none.
    static std::filesystem::path Find(std::string_view name);

private:
    using MakeFn = std::shared_ptr<const void> (*)(FieldVisitor& reader);
    static std::shared_ptr<const void> LoadErased(const std::type_info& type, std::string_view name,
                                                  MakeFn make);
};

template <class T>
std::shared_ptr<const void> LoadAssetErased(std::string_view name) {
    return Resources::Load<T>(name);
}

} // namespace Platform
