#pragma once
// The dialects of the HQL router line. A step that speaks differently to these routers asks this
// one function, so a new member of a family is added here once. The whole model name decides,
// case included: "SALVANTO 4G" is a member, "Salvanto" and "SALVANTO 5" are ordinary models.

#include <string>

enum class ModelGroup {
  R720W,     // "R-720W"
  Salvanto,  // "SALVANTO", "SALVANTO 4G", "SALVANTO LITE"
  Ordinary,  // every other model
};

ModelGroup ModelGroupOf(const std::string& model);

inline bool IsSalvantoFamily(const std::string& model) {
  return ModelGroupOf(model) == ModelGroup::Salvanto;
}
