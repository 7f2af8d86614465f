// message_loop_application OUTDIR [dialog]: a TWAIN 1.x application as 32-bit Windows programs are
// written. It loads TWAIN_32.DLL from the Windows folder, chooses the reader's source from the
// source manager's list, and waits in its own message loop: each message goes to the source with
// MSG_PROCESSEVENT, and MSG_XFERREADY comes back from one of them. It scans the hopper three
// times, by native, memory and file transfer, and fails unless every transfer gives the same pixels
// and each of the DOV_SIM_HOPPER cheques has two sides. With `dialog` it scans once more from the
// settings dialog: it saves a picture of the dialog as OUTDIR/dialog.bmp, then presses Scan as an
// operator would.
#include <twain.h>

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// An image as the transfer gave it: its rows top down, as a device-independent bitmap holds them.
struct Image {
    TW_INT32 width = 0;
    TW_INT32 length = 0;
    TW_INT16 bitsPerPixel = 0;
    // Holds length rows of StrideOf bytes, padding included.
    std::vector<unsigned char> rows;
};

// The values are those of ICAP_XFERMECH, so Scan can send a mechanism to the source as it is.
enum class Mechanism : TW_UINT16 { Native = TWSX_NATIVE, File = TWSX_FILE, Memory = TWSX_MEMORY };

const char* NameOf(Mechanism mechanism) {
    switch (mechanism) {
    case Mechanism::Native: return "native";
    case Mechanism::File: return "file";
    case Mechanism::Memory: return "memory";
    }
    return "?";
}

// Throws to main, so that a constructed Application is destroyed on the way and closes the source
// manager.
[[noreturn]] void Fail(const std::string& what) {
    throw std::runtime_error(what);
}

// Rows are padded to a multiple of four bytes: 101 pixels of 24 bits are 2424 bits, which round up
// to 76 words of 32 bits, or 304 bytes, one of them padding.
DWORD StrideOf(const Image& image) {
    return (static_cast<DWORD>(image.width) * image.bitsPerPixel + 31) / 32 * 4;
}

// A packed bitmap, header, colour table and rows bottom up, with the rows put top down.
Image FromPackedBitmap(const unsigned char* packed) {
    // Copied out because the bytes may not be aligned: in a file the header follows the 14 bytes
    // of the BITMAPFILEHEADER.
    BITMAPINFOHEADER header;
    std::memcpy(&header, packed, sizeof header);
    // A longer header is accepted, since biSize is used below to step over it; the older 12-byte
    // core header is not.
    if (header.biSize < sizeof header || header.biCompression != BI_RGB)
        Fail("the bitmap does not begin with a bitmap information header");
    Image image{header.biWidth, header.biHeight, static_cast<TW_INT16>(header.biBitCount), {}};
    // A biClrUsed of 0 means a full table up to 8 bits per pixel: 2 entries for 1 bit, 256 for 8,
    // and none for 24.
    const DWORD colours = header.biClrUsed != 0
                              ? header.biClrUsed
                              : (header.biBitCount <= 8 ? 1U << header.biBitCount : 0);
    const unsigned char* pixels = packed + header.biSize + colours * sizeof(RGBQUAD);
    const DWORD stride = StrideOf(image);
    // The last stored row is the top one: for three rows, 2, 1 and 0 are appended in that order.
    for (TW_INT32 row = image.length - 1; row >= 0; --row)
        image.rows.insert(image.rows.end(), pixels + row * stride, pixels + (row + 1) * stride);
    return image;
}

// A file that cannot be opened gives an empty vector, which the size check in Transfer turns into
// a failure.
std::vector<unsigned char> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Keeps the source manager open for its whole life, while every Scan opens and closes the source
// anew, so that no settings or images of one scan are carried to the next by an open source.
class Application {
public:
    explicit Application(std::string folder) : folder_(std::move(folder)) {
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = DefWindowProcA;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = "TwainApplication";
        RegisterClassA(&windowClass);
        // The window is not shown; it serves as the parent that the source manager and the source
        // ask for.
        window_ = CreateWindowA("TwainApplication", "TWAIN application", WS_OVERLAPPEDWINDOW, 0, 0,
                                200, 100, nullptr, nullptr, windowClass.hInstance, nullptr);
        char windows[MAX_PATH];
        GetWindowsDirectoryA(windows, MAX_PATH);
        // The full path keeps the loader from picking a library of the same name from another
        // folder.
        manager_ = LoadLibraryA((std::string(windows) + "\\TWAIN_32.DLL").c_str());
        if (manager_ == nullptr)
            Fail(std::string("there is no ") + windows + "\\TWAIN_32.DLL");
        entry_ = reinterpret_cast<DSMENTRYPROC>(
            reinterpret_cast<void*>(GetProcAddress(manager_, "DSM_Entry")));
        // The entry point is tested first, because ToManager calls through it. MSG_OPENDSM takes a
        // pointer to the window handle, not the handle.
        if (entry_ == nullptr || ToManager(DAT_PARENT, MSG_OPENDSM, &window_) != TWRC_SUCCESS)
            Fail("the source manager cannot be opened");
    }

    ~Application() {
        // The order matters: closing needs both the loaded manager and the parent window.
        ToManager(DAT_PARENT, MSG_CLOSEDSM, &window_);
        FreeLibrary(manager_);
        DestroyWindow(window_);
    }

    // Takes the source through one full session and returns its images in the order they came. A
    // failure anywhere throws, and then the disabling and closing below are skipped.
    std::vector<Image> Scan(Mechanism mechanism, bool fromDialog = false) {
        mechanism_ = mechanism;
        images_.clear();
        OpenSource();
        // Capabilities are negotiated between opening and enabling; once enabled, a source
        // normally refuses them.
        SetOneValue(ICAP_XFERMECH, TWTY_UINT16, static_cast<TW_UINT16>(mechanism));
        SetOneValue(CAP_DUPLEXENABLED, TWTY_BOOL, TRUE);
        // In colour, a memory transfer's rows are ordered otherwise than a bitmap's.
        SetOneValue(ICAP_PIXELTYPE, TWTY_UINT16, TWPT_RGB);
        // Without the dialog, enabling starts the scan at once; with it, the source waits for the
        // operator. The second field asks for a dialog that is not modal.
        TW_USERINTERFACE ui{TW_BOOL(fromDialog ? TRUE : FALSE), FALSE, window_};
        if (ToSource(DG_CONTROL, DAT_USERINTERFACE, MSG_ENABLEDS, &ui) != TWRC_SUCCESS)
            Fail("the source cannot be enabled");
        Loop(fromDialog);
        // By now Loop has ended the last pending transfer, which TWAIN requires before the source
        // can be disabled.
        ToSource(DG_CONTROL, DAT_USERINTERFACE, MSG_DISABLEDS, &ui);
        ToManager(DAT_IDENTITY, MSG_CLOSEDS, &source_);
        return images_;
    }

private:
    // A null destination addresses the source manager itself; ToSource names the source, and the
    // manager passes the call on.
    TW_UINT16 ToManager(TW_UINT16 dat, TW_UINT16 msg, void* data) {
        return entry_(&identity_, nullptr, DG_CONTROL, dat, msg, data);
    }
    TW_UINT16 ToSource(TW_UINT32 dg, TW_UINT16 dat, TW_UINT16 msg, void* data) {
        return entry_(&identity_, &source_, dg, dat, msg, data);
    }

    // The reader's source is found by its name in the list, wherever it lies.
    void OpenSource() {
        // Cleared because the previous scan left its identity here. The manager fills it in, and
        // the entry that matches is the one opened and then used as the destination of every
        // ToSource.
        source_ = {};
        for (TW_UINT16 rc = ToManager(DAT_IDENTITY, MSG_GETFIRST, &source_); rc == TWRC_SUCCESS;
             rc = ToManager(DAT_IDENTITY, MSG_GETNEXT, &source_))
            if (std::strcmp(source_.ProductName, "QO DOV scanner") == 0)
                return Require(ToManager(DAT_IDENTITY, MSG_OPENDS, &source_),
                               "the source cannot be opened");
        // Reached when the list ends without a match.
        Fail("the source manager lists no \"QO DOV scanner\"");
    }

    // TWRC_XFERDONE counts as success, since a finished transfer returns it.
    void Require(TW_UINT16 rc, const std::string& what) {
        if (rc == TWRC_SUCCESS || rc == TWRC_XFERDONE)
            return;
        // The condition code belongs to the latest failure, so it is asked for before any other
        // call can replace it.
        TW_STATUS status{};
        ToSource(DG_CONTROL, DAT_STATUS, MSG_GET, &status);
        Fail(what + ": return code " + std::to_string(rc) + ", condition code " +
             std::to_string(status.ConditionCode));
    }

    // Sends one value in a container that the application allocates and, as TWAIN has it for
    // MSG_SET, also frees.
    void SetOneValue(TW_UINT16 id, TW_UINT16 type, TW_UINT32 value) {
        TW_CAPABILITY capability{id, TWON_ONEVALUE, GlobalAlloc(GHND, sizeof(TW_ONEVALUE))};
        auto* one = static_cast<TW_ONEVALUE*>(GlobalLock(capability.hContainer));
        *one = {type, value};
        // The source locks the handle itself, so the application's own lock is given up first.
        GlobalUnlock(capability.hContainer);
        const TW_UINT16 rc = ToSource(DG_CONTROL, DAT_CAPABILITY, MSG_SET, &capability);
        // Freed before Require, which may throw and would then leave the block behind.
        GlobalFree(capability.hContainer);
        Require(rc, "capability " + std::to_string(id) + " cannot be set");
    }

    // Waits in the loop for the source's messages until it has nothing more to give.
    void Loop(bool fromDialog) {
        bool pressed = false;
        // One deadline covers the whole wait, the dialog included; the loop has no condition and
        // ends by return or by Fail.
        for (const ULONGLONG end = GetTickCount64() + 60000;;) {
            if (GetTickCount64() > end)
                Fail(pressed || !fromDialog ? "no MSG_XFERREADY came within a minute"
                                            : "the settings dialog was not shown within a minute");
            MSG message;
            // PeekMessageA returns at once when the queue is empty, where GetMessageA would block
            // and neither the deadline nor the dialog would be looked at.
            if (!PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
                if (fromDialog && !pressed)
                    pressed = PressScan();
                // Sleeps until new input comes, or for 50 ms at most, so that the idle work above
                // is repeated about 20 times a second.
                MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
                continue;
            }
            // TWMessage starts as MSG_NULL, so that an event the source does not answer is not
            // taken for a notice.
            TW_EVENT event{&message, MSG_NULL};
            // A message that the source claims has been handled by it; dispatching it here again
            // would handle it twice.
            if (ToSource(DG_CONTROL, DAT_EVENT, MSG_PROCESSEVENT, &event) == TWRC_NOTDSEVENT) {
                TranslateMessage(&message);
                DispatchMessageA(&message);
            }
            // Looked at whatever the return code was. After TransferAll nothing is pending, so the
            // loop is left; Fail does not return, so its case needs no break.
            switch (event.TWMessage) {
            case MSG_XFERREADY: TransferAll(); return;
            case MSG_CLOSEDSREQ: Fail("the source asked to be closed");
            default: break;
            }
        }
    }

    // The operator's turn: a picture of the dialog as it is shown, then a click on Scan.
    bool PressScan() {
        // Until the dialog exists and is visible this gives false, and Loop tries again when it is
        // next idle.
        const HWND dialog = FindWindowA(nullptr, "QO DOV scanner");
        if (dialog == nullptr || !IsWindowVisible(dialog))
            return false;
        // The picture comes before the click, which may take the dialog off the screen.
        SaveScreenshot(dialog, folder_ + "\\dialog.bmp");
        // Posted, not sent: the click waits in the queue and reaches the source through Loop, as
        // an operator's would, after this method has returned.
        PostMessageA(GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0);
        return true;
    }

    void TransferAll() {
        // The count begins at 1 just to enter the loop. MSG_ENDXFER then writes how many images
        // remain, and anything but 0 goes on, also the 65535 by which a source says that it does
        // not know the number.
        for (TW_PENDINGXFERS pending{1, 0}; pending.Count != 0;) {
            TW_IMAGEINFO info{};
            Require(ToSource(DG_IMAGE, DAT_IMAGEINFO, MSG_GET, &info), "no image information");
            // Transfer runs before the image is appended, so within it images_.size() is the
            // number of images already taken.
            images_.push_back(Transfer(info));
            Require(ToSource(DG_CONTROL, DAT_PENDINGXFERS, MSG_ENDXFER, &pending),
                    "the transfer cannot end");
        }
    }

    // Fetches the current image by the mechanism that Scan set; the image information is used by
    // the memory transfer alone.
    Image Transfer(const TW_IMAGEINFO& info) {
        switch (mechanism_) {
        case Mechanism::Native: {
            TW_UINT32 handle = 0;
            Require(ToSource(DG_IMAGE, DAT_IMAGENATIVEXFER, MSG_GET, &handle), "native transfer");
            // The record holds a 32-bit handle, widened by way of UINT_PTR to the size of a
            // pointer.
            const auto memory = reinterpret_cast<HGLOBAL>(static_cast<UINT_PTR>(handle));
            // The pixels are copied before the block is unlocked and freed; after a native
            // transfer it belongs to the application.
            Image image = FromPackedBitmap(static_cast<const unsigned char*>(GlobalLock(memory)));
            GlobalUnlock(memory);
            GlobalFree(memory);
            return image;
        }
        case Mechanism::File: {
            TW_SETUPFILEXFER setup{};
            // Files are numbered from 1.bmp within a scan. Scan clears the images, so the next
            // file scan into the same folder begins at 1 again.
            const std::string path = folder_ + "\\" + std::to_string(images_.size() + 1) + ".bmp";
            std::snprintf(setup.FileName, sizeof setup.FileName, "%s", path.c_str());
            setup.Format = TWFF_BMP;
            // The name must be set for every image before its transfer, or the source would not
            // know the new file.
            Require(ToSource(DG_CONTROL, DAT_SETUPFILEXFER, MSG_SET, &setup), "file set-up");
            Require(ToSource(DG_IMAGE, DAT_IMAGEFILEXFER, MSG_GET, nullptr), "file transfer");
            const std::vector<unsigned char> file = ReadFile(path);
            // The size is tested first, so that the two letters and both headers can be read.
            if (file.size() < sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER) ||
                file[0] != 'B' || file[1] != 'M')
                Fail(path + " is no BMP file");
            // Behind the file header a BMP file has the layout of a native transfer's block, so
            // the same reader serves both.
            return FromPackedBitmap(file.data() + sizeof(BITMAPFILEHEADER));
        }
        case Mechanism::Memory: return TransferInStrips(info);
        }
        // Reached only by a value outside the enumeration; Fail does not return, so no image is
        // needed here.
        Fail("no such transfer");
    }

    // Strips of the size that the source prefers, into the application's own buffer.
    Image TransferInStrips(const TW_IMAGEINFO& info) {
        TW_SETUPMEMXFER setup{};
        Require(ToSource(DG_CONTROL, DAT_SETUPMEMXFER, MSG_GET, &setup), "memory set-up");
        std::vector<unsigned char> buffer(setup.Preferred);
        Image image{info.ImageWidth, info.ImageLength, info.BitsPerPixel, {}};
        // The full image is laid out beforehand, since each strip is put in its place by its row
        // offset.
        image.rows.resize(StrideOf(image) * image.length);
        // TWRC_SUCCESS means that more strips follow; TWRC_XFERDONE comes together with the last
        // strip, which is still checked and copied.
        for (TW_UINT16 rc = TWRC_SUCCESS; rc != TWRC_XFERDONE;) {
            TW_IMAGEMEMXFER strip{};
            // The flags say that the memory is the application's and is given as a plain pointer,
            // not a handle. The record is made afresh for each strip because the source fills it
            // in.
            strip.Memory = {TWMF_APPOWNS | TWMF_POINTER, setup.Preferred, buffer.data()};
            rc = ToSource(DG_IMAGE, DAT_IMAGEMEMXFER, MSG_GET, &strip);
            Require(rc, "memory transfer");
            // Checked before any copy: the offsets below hold only if both strides are equal and
            // the strip's rows end within the image.
            if (strip.BytesPerRow != StrideOf(image) ||
                strip.YOffset + strip.Rows > TW_UINT32(image.length))
                Fail("a strip does not fit the image");
            // The source gives colour as red, green, blue; a bitmap holds blue first.
            if (info.PixelType == TWPT_RGB)
                for (TW_UINT32 row = 0; row < strip.Rows; ++row)
                    for (TW_INT32 x = 0; x < image.width; ++x)
                        std::swap(buffer[row * strip.BytesPerRow + x * 3],
                                  buffer[row * strip.BytesPerRow + x * 3 + 2]);
            // Done after the colour swap, which works in the buffer. With a stride of 304, a strip
            // at row 16 goes to byte 4864.
            std::memcpy(image.rows.data() + strip.YOffset * strip.BytesPerRow, buffer.data(),
                        strip.BytesWritten);
        }
        return image;
    }

    // Copies the window's rectangle from the screen, so whatever lies over the window is in the
    // picture too.
    static void SaveScreenshot(HWND window, const std::string& path) {
        RECT rect;
        GetWindowRect(window, &rect);
        const int width = rect.right - rect.left;
        const int height = rect.bottom - rect.top;
        const HDC screen = GetDC(nullptr);
        const HDC memory = CreateCompatibleDC(screen);
        // A positive height makes the rows run bottom up, as the BMP file needs them, so the bits
        // can be written unchanged.
        BITMAPINFOHEADER header{sizeof header, width, height, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
        void* bits = nullptr;
        // The section's pixels are plain memory at bits, which belongs to the bitmap and is valid
        // until that is deleted.
        const HBITMAP bitmap = CreateDIBSection(screen, reinterpret_cast<BITMAPINFO*>(&header),
                                                DIB_RGB_COLORS, &bits, nullptr, 0);
        const HGDIOBJ old = SelectObject(memory, bitmap);
        // Has the window paint what is still outstanding before it is copied.
        UpdateWindow(window);
        BitBlt(memory, 0, 0, width, height, screen, rect.left, rect.top, SRCCOPY);
        // GDI may hold drawing calls back in a batch; they must be finished before the pixels are
        // read directly.
        GdiFlush();
        // Rows are padded to four bytes here too: a width of 101 gives 303, rounded up to 304.
        header.biSizeImage = (width * 3 + 3) / 4 * 4 * height;
        const BITMAPFILEHEADER file{
            0x4D42, DWORD(sizeof(BITMAPFILEHEADER) + sizeof header + header.biSizeImage), 0, 0,
            sizeof(BITMAPFILEHEADER) + sizeof header};
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(&file), sizeof file);
        out.write(reinterpret_cast<const char*>(&header), sizeof header);
        out.write(static_cast<const char*>(bits), header.biSizeImage);
        // The bitmap must be out of the device context before it can be deleted, and the file is
        // written by then.
        SelectObject(memory, old);
        DeleteObject(bitmap);
        DeleteDC(memory);
        ReleaseDC(nullptr, screen);
    }

    std::string folder_;
    HWND window_ = nullptr;
    HMODULE manager_ = nullptr;
    DSMENTRYPROC entry_ = nullptr;
    // A TWAIN 1.x application: it does not say DF_APP2, so its notices come as window messages.
    TW_IDENTITY identity_{.Version = {1, 0, 13, 1, "1.0"},
                          .ProtocolMajor = 1,
                          .ProtocolMinor = 9,
                          .SupportedGroups = DG_CONTROL | DG_IMAGE,
                          .Manufacturer = "Tests",
                          .ProductFamily = "Tests",
                          .ProductName = "Message loop"};
    TW_IDENTITY source_{};
    // Set by Scan for Transfer, which is reached through Loop and TransferAll.
    Mechanism mechanism_ = Mechanism::Native;
    std::vector<Image> images_;
};

// Padding bytes are compared as well, so they too must agree between the mechanisms.
bool Same(const Image& a, const Image& b) {
    return a.width == b.width && a.length == b.length && a.bitsPerPixel == b.bitsPerPixel &&
           a.rows == b.rows;
}

} // namespace

// Takes the native transfer as the reference and holds the other scans against it. The exit code
// is 0 for success, 1 for a failed check and 2 for wrong usage.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: message_loop_application OUTDIR [dialog]\n");
        return 2;
    }
    const bool dialog = argc > 2 && std::strcmp(argv[2], "dialog") == 0;
    try {
        // The result is ignored, because the folder may be there already.
        CreateDirectoryA(argv[1], nullptr);
        Application application(argv[1]);
        const std::vector<Image> native = application.Scan(Mechanism::Native);
        // The simulated reader's hopper holds DOV_SIM_HOPPER cheques, and every one must come.
        const char* const hopper = std::getenv("DOV_SIM_HOPPER");
        // An unset variable, or one that is not a number, gives 0, which is refused below.
        const size_t cheques = hopper != nullptr ? std::strtoul(hopper, nullptr, 10) : 0;
        // Three cheques must give six images. Refusing 0 also ensures that native[0] exists for
        // the lines that follow.
        if (native.size() != 2 * cheques || cheques == 0)
            Fail(std::to_string(native.size()) +
                 " images by native transfer: not two for each of " + std::to_string(cheques) +
                 " cheques");
        std::printf("native: %zu images of %dx%d, %d bits\n", native.size(), int(native[0].width),
                    int(native[0].length), int(native[0].bitsPerPixel));
        std::vector<Mechanism> others{Mechanism::Memory, Mechanism::File};
        for (Mechanism mechanism : others) {
            const std::vector<Image> images = application.Scan(mechanism);
            // Equal counts are needed before the images are compared by index.
            if (images.size() != native.size())
                Fail(std::string(NameOf(mechanism)) + ": " + std::to_string(images.size()) +
                     " images");
            for (size_t i = 0; i < images.size(); ++i)
                if (!Same(images[i], native[i]))
                    Fail(std::string(NameOf(mechanism)) + ": image " + std::to_string(i + 1) +
                         " differs from the native transfer's");
            std::printf("%s: the same %zu images\n", NameOf(mechanism), images.size());
        }
        if (dialog) {
            const std::vector<Image> images = application.Scan(Mechanism::Native, true);
            // The dialog's scan is compared by count and by its first image. The count is tested
            // first, so images[0] exists when it is read.
            if (images.size() != native.size() || !Same(images[0], native[0]))
                Fail("the scan from the dialog gives other images");
            std::printf("dialog: the same %zu images\n", images.size());
        }
    } catch (const std::exception& failure) {
        std::printf("failed: %s\n", failure.what());
        return 1;
    }
    return 0;
}
