#pragma once

#include "config/EntityConfigs.h"
#include "domain/StaffModel.h"

namespace Game::Domain {

// A hired loader: its level decides its walk speed.
class LoaderModel final : public StaffModel<Config::LoaderConfig, Config::LoaderLvlConfig> {
public:
    using StaffModel::StaffModel;
};

} // namespace Game::Domain
