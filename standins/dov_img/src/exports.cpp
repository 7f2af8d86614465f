/*
 * The exported C functions, which check the caller's records and pass the work on. Bodies that can
 * fail run inside Guarded, which turns exceptions into return codes. A handle is resolved by a
 * temporary HeldImage, which keeps the image locked until the whole call expression ends. The two
 * reading functions first set up Results, so a later failure still leaves the caller with a valid
 * count.
 */
#include "failure.h"
#include "image_table.h"
#include "reading.h"

#include <algorithm>
#include <new>

using namespace dov::img;

namespace {

// The high 16 bits hold 2 and the low 16 bits 17, which makes 131089.
constexpr uint32_t kVersion = 2U << 16 | 17U;

// No exception may leave through the C interface; with noexcept, one that did would end the
// process. A Failure keeps its own code, and anything unforeseen becomes DI_ERR_PROCESSING.
template <typename Body>
int32_t Guarded(Body body) noexcept {
    try {
        body();
        return DI_OK;
    } catch (const Failure& failure) {
        return failure.code;
    } catch (const std::bad_alloc&) {
        return DI_ERR_MEMORY;
    } catch (...) {
        return DI_ERR_PROCESSING;
    }
}

// A null record gives DI_ERR_ARGUMENT, a different layout DI_ERR_LAYOUT. Other fields should be
// read only after this, because the layout tells what the record contains.
template <typename Record>
Record& Checked(Record* record, uint32_t layout) {
    Require(record != nullptr);
    Require(record->layout == layout, DI_ERR_LAYOUT);
    return *record;
}

// The caller's result array, empty until readings are delivered into it.
class Results {
public:
    // On entry *count is the room in the array, and it must be saved before it is zeroed. Only the
    // first record needs its layout set by the caller.
    Results(DI_READ_RESULT* results, int32_t* count) : results_(results), count_(count) {
        Require(count != nullptr && *count > 0);
        Checked(results, DI_RESULT_LAYOUT) = Blank();
        capacity_ = *count;
        *count = 0;
    }

    int capacity() const { return capacity_; }

    // Readings beyond the capacity are dropped without an error. The count grows with each record,
    // so those delivered before a failure stay counted.
    void deliver(const std::vector<Reading>& readings) {
        for (const Reading& reading : readings) {
            if (*count_ == capacity_)
                return;
            // Strictly less, so that a zero from Blank() remains after the text as its terminator.
            Require(reading.text.size() < DI_TEXT_SIZE, DI_ERR_BUFFER_TOO_SMALL);
            DI_READ_RESULT& result = results_[(*count_)++] = Blank();
            std::copy(reading.text.begin(), reading.text.end(), result.text);
            result.kind = reading.kind;
            result.corner = DI_CORNER_TOP_LEFT;
            result.frame = {reading.area.x, reading.area.y, reading.area.width,
                            reading.area.height};
            result.orientation = reading.orientation;
        }
    }

private:
    static DI_READ_RESULT Blank() {
        DI_READ_RESULT result{};
        result.layout = DI_RESULT_LAYOUT;
        return result;
    }

    DI_READ_RESULT* results_;
    int32_t* count_;
    int capacity_ = 0;
};

} // namespace

int32_t DI_CALL DI_Init(const DI_INIT_PARAMS* params) {
    return Guarded([&] { StartCodelineEngines(Checked(params, DI_INIT_LAYOUT)); });
}

// Several libraries share this one, and their starts and stops do not pair up: the device library
// starts each engine with a call of its own and stops once. So engines live until the unload.
int32_t DI_CALL DI_Deinit() {
    return DI_OK;
}

int32_t DI_CALL DI_GetVersion(uint32_t* version) {
    return Guarded([&] {
        Require(version != nullptr);
        *version = kVersion;
    });
}

int32_t DI_CALL DI_Open(DI_HANDLE* image, const DI_OPEN_PARAMS* params) {
    return Guarded([&] {
        // Cleared first, so that a failed open leaves 0, which AddImage does not give out as a
        // handle.
        Require(image != nullptr);
        *image = 0;
        *image = AddImage(OpenImage(Checked(params, DI_OPEN_LAYOUT)));
    });
}

int32_t DI_CALL DI_Close(DI_HANDLE image) {
    return Guarded([&] { RemoveImage(image); });
}

int32_t DI_CALL DI_GetInfo(DI_HANDLE image, DI_IMAGE_INFO* info) {
    return Guarded([&] {
        Require(info != nullptr);
        // Two layouts are valid here, so Checked, which accepts one, does not fit.
        Require(info->layout == DI_INFO_LAYOUT || info->layout == DI_INFO_LAYOUT_2, DI_ERR_LAYOUT);
        Describe(*HeldImage(image), info);
    });
}

int32_t DI_CALL DI_Process(DI_HANDLE image, const DI_PROCESS_PARAMS* params) {
    return Guarded([&] { Process(*HeldImage(image), Checked(params, DI_PROCESS_LAYOUT)); });
}

int32_t DI_CALL DI_Save(DI_HANDLE image, DI_SAVE_PARAMS* params) {
    return Guarded([&] { Save(*HeldImage(image), Checked(params, DI_SAVE_LAYOUT)); });
}

int32_t DI_CALL DI_ReadOcr(DI_HANDLE image, DI_READ_RESULT* results, int32_t* count,
                           const DI_OCR_PARAMS* params) {
    return Guarded([&] {
        Results out(results, count);
        out.deliver(ReadCodeline(*HeldImage(image), Checked(params, DI_OCR_LAYOUT)));
    });
}

int32_t DI_CALL DI_ReadBarcode(DI_HANDLE image, DI_READ_RESULT* results, int32_t* count,
                               const DI_BARCODE_PARAMS* params) {
    return Guarded([&] {
        Results out(results, count);
        // Also covers the plain use of *params below.
        Require(Checked(params, DI_BARCODE_LAYOUT).engine == DI_BARCODE_ENGINE);
        out.deliver(ReadBarcodes(*HeldImage(image), *params, out.capacity()));
    });
}
