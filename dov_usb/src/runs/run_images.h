// The images of one document of an automatic run, on their way from the reader to files.
#pragma once

#include "documents/document_record.h"
#include "images/file_names.h"

#include <vector>

namespace dov::usb {

// What a document's files are called.
struct FileNames {
    std::string front; // the windows' too
    std::string rear;
    std::string codeline;
    Naming naming = Naming::Suffixed;

    DOV_STATUS ofImage(ImageKind kind, SaveFormat format, std::string& name) const {
        return Dev_BuildImageFileName(IsRear(kind) ? rear : front, kind, format, naming, name);
    }
};

// The kinds that a run's option word asks for, in the order of their slots.
std::vector<ImageKind> KindsOfOptions(const DOV_MACHINE_CONFIG& config, uint32_t options);

// Receiving comes first and does no more than it must, so that the reader's memory is soon free
// for the next document. The rest of the work is done on writing.
class RunImages {
public:
    virtual ~RunImages() = default;

    virtual DOV_STATUS receive(ImageKind kind, const DocumentInfo& info,
                               const DocumentBlock& block) = 0;
    virtual DOV_STATUS write(const FileNames& names, SaveFormat format) = 0;
};

std::unique_ptr<RunImages> MakeRunImages(DOV_DEVICE& device, DOV_DOC_RECORD& record);

} // namespace dov::usb
