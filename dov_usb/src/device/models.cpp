#include "device/models.h"

#include <utility>

namespace dov::usb {
namespace {

constexpr std::pair<std::string_view, Model> kModels[] = {
    {"DOV1350", Model::DOV1350}, {"DOV5200", Model::DOV5200},
    {"DOV5205", Model::DOV5205}, {"DOV5205AF", Model::DOV5205AF},
    {"DOV6203", Model::DOV6203}, {"DOV6203AF", Model::DOV6203AF},
    {"DOV6204", Model::DOV6204}, {"DOV6204AF", Model::DOV6204AF},
    {"DOV6205", Model::DOV6205}, {"DOV6205AF", Model::DOV6205AF},
    {"DOV6210", Model::DOV6210}, {"DOV7200", Model::DOV7200},
    {"DOV7205", Model::DOV7205}, {"DOV7206", Model::DOV7206},
    {"DOV7210", Model::DOV7210}, {"DOV7211", Model::DOV7211},
    {"DOV8200", Model::DOV8200}, {"DOV8205", Model::DOV8205},
    {"DOV8210", Model::DOV8210}, {"DOV9200", Model::DOV9200},
};

} // namespace

Model ModelNamed(std::string_view productName) {
    for (const auto& [name, model] : kModels) {
        if (name == productName)
            return model;
    }
    return Model::Unknown;
}

} // namespace dov::usb
