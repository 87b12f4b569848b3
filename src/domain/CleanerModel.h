#pragma once

#include "config/EntityConfigs.h"
#include "domain/StaffModel.h"

namespace Game::Domain {

// A hired cleaner: its level decides its walk speed.
class CleanerModel final : public StaffModel<Config::CleanerConfig, Config::CleanerLvlConfig> {
public:
    using StaffModel::StaffModel;
};

} // namespace Game::Domain
