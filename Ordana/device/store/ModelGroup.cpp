#include "Ordana/device/store/ModelGroup.h"

ModelGroup ModelGroupOf(const std::string& model) {
  if (model == "R-720W") return ModelGroup::R720W;
  if (model == "SALVANTO" || model == "SALVANTO 4G" || model == "SALVANTO LITE")
    return ModelGroup::Salvanto;
  return ModelGroup::Ordinary;
}
