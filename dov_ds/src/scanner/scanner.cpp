/*
 * Runs the reader for one opening, from capabilities to processed images. StartAcquisition
 * configures the machine and starts a batch that fills queue_; AcquireImage pops one side,
 * processes it and keeps it in current_ until the next call or Stop. Without a reader, machine()
 * raises EXGEN_BADOPERATION, while reading a capability still works.
 */
#include "scanner/scanner.h"

#include <algorithm>

#include "scanner/image_steps.h"
#include "scanner/transfers.h"

namespace dov::ds {

CScanner::CScanner(CDevCaps& caps, ScannerHistory& history) : caps_(caps), history_(history) {
    // Applied before opening is tried, so the known model's capabilities are there even if its
    // reader is not.
    if (history_.firstReader)
        ApplyModelCaps(*history_.firstReader, caps_);
    IgnoringFailure(Module::Scanner, [&] {
        images_.emplace();
        OpenReader();
    });
}

void CScanner::OpenReader() {
    const ModelInfo& reader = machine_.emplace(queue_, *images_).GetModelInfo();
    if (!history_.firstReader) {
        history_.firstReader = reader;
        ApplyModelCaps(reader, caps_);
    } else if (reader.model.name != history_.firstReader->model.name) {
        // The capabilities were set for the first model, so a different one must not stay in
        // machine_, where later calls would use it.
        machine_.reset();
        throw CExceptionGeneric(EXGEN_BADOPERATION, Module::Scanner);
    }
}

// Closes a reader that has stopped answering, and tries to open one when none is open.
bool CScanner::IsOnline() {
    if (!machine_) {
        // Without dov_img a reader would swallow cheques whose images nobody could take.
        if (images_)
            IgnoringFailure(Module::Scanner, [&] { OpenReader(); });
        return machine_.has_value();
    }
    if (machine_->IsOnline())
        return true;
    // Workers may still be using a busy machine, so it is kept until a later call finds it idle.
    // Once it is dropped, the next call tries to open a reader again.
    if (machine_->IsIdle())
        machine_.reset();
    return false;
}

CScanMachineDov& CScanner::machine() {
    if (!machine_)
        throw CExceptionGeneric(EXGEN_BADOPERATION, Module::ScanMachineDov);
    return *machine_;
}

void CScanner::OnCapGet(TW_UINT16 id) {
    if (id == CAP_FEEDERLOADED)
        caps_.SetCapCurrent(id, machine_ && machine_->IsPaperPresent());
    if (id == CAP_DEVICEONLINE)
        caps_.SetCapCurrent(id, IsOnline());
}

void CScanner::OnCapSet(TW_UINT16 id) {
    if ((id == CAP_CLEARPAGE || id == CAP_FEEDPAGE) && caps_.IsOn(id)) {
        // Switched off before the command runs, so it does not stay set if ClearPath throws.
        caps_.SetCapCurrent(id, false);
        if (id == CAP_CLEARPAGE)
            machine().ClearPath();
    }
    if (id == ICAP_JPEGQUALITY)
        caps_.SetCapCurrent(id, JpegQuality(caps_));
}

void CScanner::ConfigureMachine() {
    machine().Configure(
        {.pixelType = caps_.Current(ICAP_PIXELTYPE).integer(),
         .dpi = ResolutionInDpi(caps_),
         .detectBorders = caps_.IsOn(ICAP_AUTOMATICBORDERDETECTION),
         .magneticFont = caps_.Current(CCAP_ENABLE_MAGNETIC_CODELINE).integer(),
         .opticalFonts =
             caps_.GetCap<CCapSingleVector>(CCAP_ENABLE_OPTICAL_CODELINE).GetCurrent()});
}

void CScanner::StartAcquisition(int mostImages) {
    imageInfo_ = PromisedImageInfo(caps_);
    ConfigureMachine();

    Batch batch{.duplex = caps_.IsOn(CAP_DUPLEXENABLED)};
    if (caps_.IsOn(CAP_AUTOFEED)) {
        // A duplex sheet yields two images, so an odd count rounds up: 3 images need (3 + 1) / 2 =
        // 2 documents.
        const int documents = batch.duplex ? (mostImages + 1) / 2 : mostImages;
        batch.mostDocuments = mostImages < 0 ? UINT32_MAX : std::max(documents, 1);
    }
    machine().Start(batch);
    history_.numbers.CountAcquisition();
}

void CScanner::AcquireImage() {
    // Cleared before the wait, so that if Pop throws, hasMoreImages() is false.
    current_.reset();
    imageInfo_ = PromisedImageInfo(caps_);
    CImgData& side = current_.emplace(queue_.Pop());
    history_.numbers.CountSide(side.lastSide);

    // The codeline is read after turning, when the text is upright, and before ApplyColour changes
    // the pixels. The image information comes last, as it must describe the result.
    ApplyOrientation(side.image, caps_);
    if (side.side == Side::Front && machine().GetModelInfo().leavesOpticalCodelinesToHost()) {
        if (auto codeline = ReadOcrCodeline(side.image, images_->ocrEngine(), caps_))
            side.codelines.optical.push_back(std::move(*codeline));
    }
    ApplyColour(side.image, caps_);
    imageInfo_ = ComputeImageInfo(side.image, caps_);
}

void CScanner::Stop() noexcept {
    current_.reset();
    if (machine_)
        IgnoringFailure(Module::Scanner, [&] { machine_->Stop(); });
}

const CImgData& CScanner::current() const {
    if (!current_)
        throw CExceptionGeneric(EXGEN_SWBUG, Module::Scanner);
    return *current_;
}

} // namespace dov::ds
