// The current image: its description, its transfer and its extended information.
#include <cstring>

#include "scanner/transfers.h"
#include "source/data_source.h"
#include "source/ext_image_info.h"

namespace dov::ds {

// Between the strips of a memory transfer the request is refused; it is served before the first
// strip and after the last.
TW_UINT16 CDataSource::GetImageInfo(const Call& call) {
    if (state_ == Xferring && !open_->transferred)
        return Fail(TWCC_SEQERROR);
    call.Answer(open_->scanner.imageInfo());
    return TWRC_SUCCESS;
}

TW_UINT16 CDataSource::GetExtImageInfo(const Call& call) {
    if (!open_->transferred)
        return Fail(TWCC_SEQERROR);
    if (call.data == nullptr)
        return Fail(TWCC_BADVALUE);
    FillExtImageInfo(call.record<TW_EXTIMAGEINFO>(),
                     {open_->scanner.current(), history_.numbers, open_->caps});
    return TWRC_SUCCESS;
}

TW_UINT16 CDataSource::TransferImage(const Call& call) {
    Connection& open = *open_;
    if (open.failure)
        return Fail(FailureCondition());
    // Reached only when the acquisition has an image to give. The refusal above leaves state_ as
    // it was.
    const Image& image = open.scanner.current().image;

    if (call.dat == DAT_IMAGEMEMXFER) {
        auto& strip = call.record<TW_IMAGEMEMXFER>();
        const TW_IMAGEINFO& info = open.scanner.imageInfo();
        MemXfer(image, info, open.rowsTransferred, strip);
        // The strip's Rows are the ones just delivered. An image of 1000 rows sent as 400, 400 and
        // 200 returns TWRC_SUCCESS twice, then TWRC_XFERDONE.
        open.rowsTransferred += strip.Rows;
        if (open.rowsTransferred == static_cast<TW_UINT32>(info.ImageLength)) {
            open.rowsTransferred = 0;
            open.transferred = true;
        }
    } else if (call.dat == DAT_IMAGENATIVEXFER) {
        // Fetched before the bitmap is made, so null data raises while there is no bitmap that
        // would be left without an owner.
        char& answer = call.record<char>(); // A TW_HANDLE, which need not be aligned.
        TW_HANDLE bitmap = NativeXfer(image);
        std::memcpy(&answer, &bitmap, sizeof bitmap);
        open.transferred = true;
    } else {
        FileXfer(image, open.fileName, open.caps);
        open.transferred = true;
    }
    // A transfer that raises does not get here and leaves the state unchanged.
    state_ = Xferring;
    return open.transferred ? TWRC_XFERDONE : TWRC_SUCCESS;
}

} // namespace dov::ds
