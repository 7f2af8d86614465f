#include "runs/run_images.h"

#include "images/image_files.h"
#include "images/raw_container.h"
#include "images/resample.h"
#include "runs/slot_run_images.h"

#include <map>

namespace dov::usb {
namespace {

class RawRunImages final : public RunImages {
public:
    RawRunImages(DOV_DEVICE& device, uint8_t id) : device_(device), id_(id) {}

    DOV_STATUS receive(ImageKind kind, const DocumentInfo& info,
                       const DocumentBlock& block) override {
        return Img_BuildRawContainer(device_, images_[kind], RawSource::FromBlock(id_, kind, block),
                                     info);
    }

    DOV_STATUS write(const FileNames& names, SaveFormat format) override {
        for (auto& [kind, image] : images_) {
            DOV_TRY(Img_ReorderPlanes(image));
            DOV_TRY(Img_Resample(image));
        }
        for (auto& [kind, image] : images_) {
            if (IsCompanion(kind))
                continue; // it goes into its ultraviolet image's file
            std::string name;
            DOV_TRY(names.ofImage(kind, format, name));
            const auto companion =
                IsUltraviolet(kind) ? images_.find(CompanionOf(kind)) : images_.end();
            DOV_TRY(companion == images_.end()
                        ? Img_WriteFile(image, name, format)
                        : Img_WritePairFile(companion->second, image, name, format));
            image.clear();
        }
        return DOV_ST_OK;
    }

private:
    DOV_DEVICE& device_;
    uint8_t id_;
    std::map<ImageKind, DOV_IMAGE_OBJECT> images_;
};

} // namespace

std::vector<ImageKind> KindsOfOptions(const DOV_MACHINE_CONFIG& config, uint32_t options) {
    constexpr std::pair<ImageKind, uint32_t> kSelectors[] = {
        {DOV_IMG_FRONT, DOV_SEL_FRONT},
        {DOV_IMG_REAR, DOV_SEL_REAR},
        {DOV_IMG_WINDOW1, DOV_SEL_WINDOW1},
        {DOV_IMG_WINDOW2, DOV_SEL_WINDOW2},
        {DOV_IMG_BU_FRONT, DOV_SEL_UV_PAIR_FRONT},
        {DOV_IMG_BU_REAR, DOV_SEL_UV_PAIR_REAR},
        {DOV_IMG_UV_FRONT, DOV_SEL_UV_PAIR_FRONT},
        {DOV_IMG_UV_REAR, DOV_SEL_UV_PAIR_REAR},
    };
    std::vector<ImageKind> kinds;
    for (const auto& [kind, selector] : kSelectors) {
        const bool exists = !IsCompanion(kind) || config.unit(IsRear(kind)) == UnitKind::UvPair;
        if (exists && Selects(options, selector))
            kinds.push_back(kind);
    }
    return kinds;
}

std::unique_ptr<RunImages> MakeRunImages(DOV_DEVICE& device, DOV_DOC_RECORD& record) {
    if (device.config.hostImageProcessing)
        return MakeSlotRunImages(device, record);
    return std::make_unique<RawRunImages>(device, record.id);
}

} // namespace dov::usb
