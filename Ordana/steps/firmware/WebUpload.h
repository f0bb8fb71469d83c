#pragma once
// What the firmware update over the device's web form (TSA_HTTP_FU) does beside the console: the
// model's update image found in the program folder, and one upload of it through the form.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "Ordana/device/console/ConsoleScope.h"

class TSetup;
struct DeviceContext;

namespace webupload {

using LogLine = std::function<void(const std::string&)>;

// The update image of the model (the first file PROSHIVKA.INI lists for its earlier firmware),
// a file of the program folder with content; nullopt with the reason when there is none.
std::optional<std::filesystem::path> UpdateImage(DeviceContext& devices, TSetup& state,
                                                 const std::string& model, std::string& reason);

// One POST of the form to the device as it answers now (webAddress: where the PC reaches a
// device address on the web); true when it accepted it. stopped cuts the upload.
bool Upload(const ConsoleDevice& device, const std::filesystem::path& image,
            const std::function<std::string(const std::string&)>& webAddress,
            const std::function<bool()>& stopped, const LogLine& log);

}  // namespace webupload
