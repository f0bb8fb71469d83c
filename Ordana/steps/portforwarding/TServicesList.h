#pragma once
// The applications port forwarding offers: the built-in ones, the storage device's when one is
// found, the custom ones the device or the settings file knows, and those the user makes.

#include "Ordana/steps/portforwarding/CursorList.h"
#include "Ordana/steps/portforwarding/TService.h"

class TServicesList : public CursorList<TService> {
 public:
  // Starts with the built-in services.
  TServicesList();

  void AddFirst(std::shared_ptr<TService> service);
  // Removes the service under the cursor; the cursor then stands on the one after it.
  void DeleteCurrent();
  // Removes the first service named exactly name; false when there is none.
  bool RemoveFirstNamed(const std::string& name);
  // The first service whose name equals name in upper case, or null.
  std::shared_ptr<TService> FindByName(const std::string& name) const;
  // The first service with exactly these ports, or null.
  std::shared_ptr<TService> FindByPorts(int32_t firstPort, int32_t lastPort) const;
  // Removes every custom service.
  void RemoveCustom();
};
