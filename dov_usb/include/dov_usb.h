/* dov_usb: the device library of the DOV cheque readers.
 *
 * A process works with one reader at a time:
 *
 *     DOV_Open_Device
 *     DOV_SetRegister_General, _Image, _Decode
 *     either DOV_AutoDocHandle, which turns the hopper into files,
 *     or for each document DOV_SingleDocHandle, DOV_ReceiveCodeline, DOV_ReceiveImage, DOV_DocFree
 *     DOV_Close_Device
 *
 * Unless a function says otherwise:
 *   - It returns 0 or a DOV_ERR_* code. A bad argument, or a required pointer that is null, gives
 *     100 + its position. It needs an open reader, and gives 200 without one.
 *   - It ignores `handle`.
 *   - It may be called from any thread and blocks until it is done. The caller owns every buffer,
 *     and the library keeps no pointer after the call.
 *   - Texts are zero-terminated, in the system's narrow character set.
 *
 * There are two generations of reader. A function marked "Newer only" gives -17, and does
 * nothing, unless the reader last opened is of the newer one. */
#pragma once

#include "dov_usb_codes.h"
#include "dov_usb_records.h"

#ifdef _WIN32
#define DOV_CALL __stdcall
#define DOV_API
#else
#define DOV_CALL
#define DOV_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef uint32_t DOV_HANDLE;

/* ---- Finding, opening and closing a reader ---- */

/* The library's version: major * 65536 + minor * 10 + third part. `second` receives 0.
 * Needs no reader. */
DOV_API DOV_RESULT DOV_CALL DOV_GetVersion(uint32_t* version, uint32_t* second);

/* Model name and serial number of the index-th attached reader, counted from 0; 203 beyond the
 * last, 202 when another process holds it. Closes the open reader, if there is one. */
DOV_API DOV_RESULT DOV_CALL DOV_DetectDevice(uint32_t index, DOV_DETECT_INFO* info);

/* Opens a reader, after closing the open one, if there is one.
 *   window    not used; may be null
 *   handle    receives 1
 *   model     receives the model name: DOV_MODEL_NAME_SIZE bytes
 *   identity  receives the USB vendor id as two characters: DOV_IDENTITY_SIZE bytes
 *   wanted    "MODEL" or "MODEL/SERIAL", at most 31 characters; null, or a model that is empty or
 *             "*", means any model
 *   ini_path  a settings file in place of dov_dll.ini, or null
 *   version   receives the library's version: major * 256 + minor * 10 + third part
 * Gives 203 when no reader matches, 202 when one is held by another process, 201 when its
 * protocol is too new, 1011 when dov_glib is too old, 204 when dov_img is needed and does not
 * start. After a failure no reader is open. */
DOV_API DOV_RESULT DOV_CALL DOV_Open_Device(void* window, DOV_HANDLE* handle, char* model,
                                            char* identity, const char* wanted,
                                            const char* ini_path, uint16_t* version);

/* Frees all documents and closes the reader; 0 when none is open. When a document stays busy for
 * 5 s it gives 1024, leaves the reader open, and can be called again. Calls still in progress on
 * other threads fail with 200. */
DOV_API DOV_RESULT DOV_CALL DOV_Close_Device(DOV_HANDLE handle);

/* `type` is a DOV_RESET_* value, or 16, 48 or 112, or on the newer generation 65 or 113. */
DOV_API DOV_RESULT DOV_CALL DOV_Reset(DOV_HANDLE handle, uint8_t type);

/* `serial` takes DOV_SERIAL_NUMBER_SIZE bytes. -17 on the newer generation below firmware level
 * 117; -16 when an older reader does not answer or has no number. */
DOV_API DOV_RESULT DOV_CALL DOV_GetSerialNumber(DOV_HANDLE handle, char* serial);

/* Tone 0 is low and 1 high; the newer generation refuses any other with 103. */
DOV_API DOV_RESULT DOV_CALL DOV_Beep(DOV_HANDLE handle, uint8_t tone);

/* ---- What the reader is fitted with, and its state ---- */

DOV_API DOV_RESULT DOV_CALL DOV_GetRegister_HWConfigEx(DOV_HANDLE handle,
                                                       DOV_REG_HWCONFIG_EX* config);

/* The same, packed, low part first: fw = fwv, fwr; exfw = fwe1, fwe2; dov = dovf, dovr;
 * micr = dbfd, micr; ocr = ocr, bdg; cpbc = cprc, brcd; ink = ink1 to 3; stp = stp1 to 3.
 * The newer generation skips null pointers. */
DOV_API DOV_RESULT DOV_CALL DOV_GetRegister_HWConfig(DOV_HANDLE handle, uint32_t* fw,
                                                     uint32_t* exfw, uint16_t* dov, uint16_t* micr,
                                                     uint16_t* ocr, uint16_t* cpbc, uint32_t* ink,
                                                     uint32_t* stp);

/* stat: 1 ready to feed, 2 waiting to sort; err: error bits; feed: not 0 with paper in the feeder;
 * path: not 0 with paper in the path; pock: a bit for each full pocket; bdg: badge state.
 * The newer generation skips null pointers. */
DOV_API DOV_RESULT DOV_CALL DOV_GetRegister_Reader(DOV_HANDLE handle, uint8_t* stat, uint8_t* err,
                                                   uint8_t* feed, uint8_t* path, uint8_t* pock,
                                                   uint8_t* bdg);

/* The state of the document whose id the caller has put in the record; id 0 gives 100. */
DOV_API DOV_RESULT DOV_CALL DOV_GetRegister_DocumentEx(DOV_HANDLE handle,
                                                       DOV_REG_DOCUMENT_EX* document);

/* The same, field by field. `id` is in and out, and required (100); the others may be null. */
DOV_API DOV_RESULT DOV_CALL DOV_GetRegister_Document(DOV_HANDLE handle, uint8_t* id, uint8_t* stat,
                                                     uint8_t* dbfd, uint8_t* clnst, uint8_t* inkst,
                                                     uint8_t* stpst, uint8_t* dovst, uint16_t* w,
                                                     uint16_t* h, uint8_t* pock);

/* Newer only. View 0, 1 or 2 (else 102) of the sorter's pockets. A null record gives 101. */
DOV_API DOV_RESULT DOV_CALL DOV_GetRegister_SorterEx(DOV_HANDLE handle, uint8_t view,
                                                     DOV_REG_SORTER_EX* sorter);
/* View 0. */
DOV_API DOV_RESULT DOV_CALL DOV_GetRegister_Sorter(DOV_HANDLE handle, DOV_REG_SORTER* sorter);

/* Newer only, from firmware level 125. The firmware's reason for a document's fault: 0 to 3, or
 * -1 for any other. `handle` must be 1. */
DOV_API DOV_RESULT DOV_CALL DOV_GetErrorId(DOV_HANDLE handle, uint8_t id, int32_t* error_id);

/* Newer only. The firmware's debug page. `size` gives the buffer's size and receives the number
 * of bytes. `handle` must be 1; `selector` is not used. */
DOV_API DOV_RESULT DOV_CALL DOV_ReceiveDebugData(DOV_HANDLE handle, uint8_t selector, void* buffer,
                                                 uint32_t* size);

/* ---- Settings ---- */

/* The values are those of DOV_REG_GENERAL_EX; the older generation has work modes 1 to 5 only.
 * The newer generation's get skips null pointers. */
DOV_API DOV_RESULT DOV_CALL DOV_SetRegister_General(DOV_HANDLE handle, uint8_t en, uint8_t wmod,
                                                    uint8_t dbfd, uint8_t self, uint8_t bdg,
                                                    uint8_t spkr);
DOV_API DOV_RESULT DOV_CALL DOV_GetRegister_General(DOV_HANDLE handle, uint8_t* en, uint8_t* wmod,
                                                    uint8_t* dbfd, uint8_t* self, uint8_t* bdg,
                                                    uint8_t* spkr);

/* Newer only. Any bad field gives 101. Later plain sets keep the delay. */
DOV_API DOV_RESULT DOV_CALL DOV_SetRegister_GeneralEx(DOV_HANDLE handle,
                                                      const DOV_REG_GENERAL_EX* general);
DOV_API DOV_RESULT DOV_CALL DOV_GetRegister_GeneralEx(DOV_HANDLE handle,
                                                      DOV_REG_GENERAL_EX* general);

/* The double-thickness setting. The newer generation's get gives the value last set since open. */
DOV_API DOV_RESULT DOV_CALL DOV_Set_2Thickness(DOV_HANDLE handle, uint8_t value);
DOV_API DOV_RESULT DOV_CALL DOV_Get_2Thickness(DOV_HANDLE handle, uint8_t* value);

/* Newer only, from firmware level 128. Any bad field gives 101. */
DOV_API DOV_RESULT DOV_CALL DOV_SetRegister_Feeder(DOV_HANDLE handle, const DOV_REG_FEEDER* feeder);
DOV_API DOV_RESULT DOV_CALL DOV_GetRegister_Feeder(DOV_HANDLE handle, DOV_REG_FEEDER* feeder);

/* Newer only. The scan unit: 0, 1 or 2. */
DOV_API DOV_RESULT DOV_CALL DOV_Set_ScanUnit(uint8_t unit);
DOV_API DOV_RESULT DOV_CALL DOV_Get_ScanUnit(uint8_t* unit);

/*   mod   0 no images, 1 and 3 grey, 2 colour; with ultraviolet 5 grey, 6 colour; with infrared
 *         7 grey, 8 colour
 *   res   1 100 x 200 dpi, 2 200 x 200, 3 200 x 100, 4 100 x 100, 5 front 200 and rear 100,
 *         6 300 x 300. Host image processing takes 2, 4 and 6 only (else 1025).
 *   gry   1, 4 or 8
 *   clr   1 to 9
 *   crop  0, 1 or 2, with the DOV_CROP_* bits
 *   cmp   0, 1, 3 or DOV_CMP_HOST, which makes qlty (0 to 100) the quality of JPEG files
 *   brgt, cntr  -100 to 100, as a byte
 * The older generation has no res 6 and no negative values. A get needs every pointer, and gives
 * 1025 when the reader holds a value outside these. The plain set is the Ex set with all ones. */
DOV_API DOV_RESULT DOV_CALL DOV_SetRegister_Image(DOV_HANDLE handle, uint8_t mod, uint8_t res,
                                                  uint8_t gry, uint8_t clr, uint8_t crop,
                                                  uint8_t cmp, uint8_t qlty, uint8_t brgt,
                                                  uint8_t cntr, const DOV_REG_WINDOWS* windows);
DOV_API DOV_RESULT DOV_CALL DOV_GetRegister_Image(DOV_HANDLE handle, uint8_t* mod, uint8_t* res,
                                                  uint8_t* gry, uint8_t* clr, uint8_t* crop,
                                                  uint8_t* cmp, uint8_t* qlty, uint8_t* brgt,
                                                  uint8_t* cntr, DOV_REG_WINDOWS* windows);

/* Newer only. */
DOV_API DOV_RESULT DOV_CALL DOV_SetRegister_ImageEx(DOV_HANDLE handle, uint8_t mod, uint8_t res,
                                                    uint8_t gry, uint8_t clr, uint8_t crop,
                                                    uint8_t cmp, uint8_t qlty, uint8_t brgt,
                                                    uint8_t cntr, const DOV_REG_WINDOWS* windows,
                                                    const DOV_REG_IMAGE_EX* tail);
DOV_API DOV_RESULT DOV_CALL DOV_GetRegister_ImageEx(DOV_HANDLE handle, uint8_t* mod, uint8_t* res,
                                                    uint8_t* gry, uint8_t* clr, uint8_t* crop,
                                                    uint8_t* cmp, uint8_t* qlty, uint8_t* brgt,
                                                    uint8_t* cntr, DOV_REG_WINDOWS* windows,
                                                    DOV_REG_IMAGE_EX* tail);

/* Which codelines are read. The optical fonts 16 and 63 need host image processing. */
DOV_API DOV_RESULT DOV_CALL DOV_SetRegister_DecodeEx(DOV_HANDLE handle,
                                                     const DOV_REG_DECODE_EX* decode);
DOV_API DOV_RESULT DOV_CALL DOV_GetRegister_DecodeEx(DOV_HANDLE handle, DOV_REG_DECODE_EX* decode);

/* The record's mod, mtyp, otyp and brcd alone. The newer generation does not use `brcd`. */
DOV_API DOV_RESULT DOV_CALL DOV_SetRegister_Decode(DOV_HANDLE handle, uint8_t mod, uint8_t micr,
                                                   uint8_t ocr, uint8_t brcd);
DOV_API DOV_RESULT DOV_CALL DOV_GetRegister_Decode(DOV_HANDLE handle, uint8_t* mod, uint8_t* micr,
                                                   uint8_t* ocr, uint8_t* brcd);

/* ---- Pockets ---- */

/* The pocket, 1 to 60, of all documents that are given none of their own. */
DOV_API DOV_RESULT DOV_CALL DOV_SetRegister_Pocket(DOV_HANDLE handle, uint8_t pock);
DOV_API DOV_RESULT DOV_CALL DOV_GetRegister_Pocket(DOV_HANDLE handle, uint8_t* pock);

/* The pocket of one document. */
DOV_API DOV_RESULT DOV_CALL DOV_SetRegister_DocPocket(DOV_HANDLE handle, uint8_t pock, uint8_t id);
DOV_API DOV_RESULT DOV_CALL DOV_GetRegister_DocPocket(DOV_HANDLE handle, uint8_t* pock, uint8_t id);

/* Which pockets stop the handling of documents when they are full: bits 0 to 29 of each mask.
 * The newer generation needs at least four pockets (else -17). The last two arguments are not
 * used. */
DOV_API DOV_RESULT DOV_CALL DOV_SetSdhModeEx(DOV_HANDLE handle, uint32_t pock1_30,
                                             uint32_t pock31_60, uint32_t reserved1,
                                             uint32_t reserved2);
DOV_API DOV_RESULT DOV_CALL DOV_GetSdhModeEx(DOV_HANDLE handle, uint32_t* pock1_30,
                                             uint32_t* pock31_60, uint32_t* reserved1,
                                             uint32_t* reserved2);

/* The same for pockets 1 to 3 alone, in bits 0 to 2. The older generation acts only with bit 3. */
DOV_API DOV_RESULT DOV_CALL DOV_SetSdhMode(DOV_HANDLE handle, uint32_t mode);

/* With bit 0, an older reader's runs write the pocket in front of each codeline. -7 on a model
 * without automatic document handling. */
DOV_API DOV_RESULT DOV_CALL DOV_SetAdhMode(DOV_HANDLE handle, uint32_t mode);

/* ---- Printers ---- */

/* The switches st1 to st3 and ink1 to ink3 are 0 or 1; each has its start delay, and the first a
 * pressure. A get needs every pointer, and leaves the values alone when it fails. */
DOV_API DOV_RESULT DOV_CALL DOV_SetRegister_Printer(DOV_HANDLE handle, uint8_t st1, uint8_t sdly1,
                                                    uint8_t prs1, uint8_t st2, uint8_t sdly2,
                                                    uint8_t st3, uint8_t sdly3, uint8_t ink1,
                                                    uint8_t idly1, uint8_t ink2, uint8_t idly2,
                                                    uint8_t ink3, uint8_t idly3);
DOV_API DOV_RESULT DOV_CALL DOV_GetRegister_Printer(DOV_HANDLE handle, uint8_t* stp1,
                                                    uint8_t* sdly1, uint8_t* prs1, uint8_t* stp2,
                                                    uint8_t* sdly2, uint8_t* stp3, uint8_t* sdly3,
                                                    uint8_t* ink1, uint8_t* idly1, uint8_t* ink2,
                                                    uint8_t* idly2, uint8_t* ink3, uint8_t* idly3);

DOV_API DOV_RESULT DOV_CALL DOV_SetRegister_Counter(DOV_HANDLE handle,
                                                    const DOV_REG_COUNTER* counters);
DOV_API DOV_RESULT DOV_CALL DOV_GetRegister_Counter(DOV_HANDLE handle, DOV_REG_COUNTER* counters);

/* For a DOV_DATA_*_TEXT id, `data` is the text and `id` the document to print it on, or 0 for all.
 * For a DOV_DATA_*_BLOCK id it is a DOV_DATA_BLOCK. `value` is sent with DOV_DATA_SIGNAL only.
 * Older readers, and newer ones below firmware level 113, take at most 65535 bytes (else 200). */
DOV_API DOV_RESULT DOV_CALL DOV_SendData(DOV_HANDLE handle, uint8_t data_id, uint8_t value,
                                         const void* data, uint8_t id);

/* Sends a font file to inkjet printer 1, 2 or 4. `name` receives the font's name, cut to fit;
 * `name_size` gives that buffer's size and receives the name's length.
 * 1015 and 1016 when the file cannot be opened or read, 1017 when it is malformed. */
DOV_API DOV_RESULT DOV_CALL DOV_SendFontInkjet(DOV_HANDLE handle, const char* file, uint8_t printer,
                                               char* name, uint32_t* name_size);

/* ---- Text tables ---- */

/* Sends `length` characters of text, or with length 0 the file that `table` names (1016 when it
 * cannot be read). 1025, with nothing sent, when a line is longer than a block: 1024 characters
 * with its line feed, 4093 on the older generation. 1018 when the reader refuses a block. -17, or
 * on the older generation -7, for a model that takes no tables. */
DOV_API DOV_RESULT DOV_CALL DOV_SendTable(DOV_HANDLE handle, const char* table, uint32_t length);

/* stat: 1 ready, 255 error; datn: blocks accepted; lnok, lnerr: lines accepted and refused. */
DOV_API DOV_RESULT DOV_CALL DOV_GetRegister_Table(DOV_HANDLE handle, uint8_t* stat, void* reserved1,
                                                  uint8_t* res, void* reserved2, uint8_t* datn,
                                                  void* reserved3, uint32_t* lnok, uint32_t* lnerr);

/* ---- One document at a time ---- */

/* Feeds and reads one document; 1013 is a success too, and 1006 means an empty feeder. Whatever
 * the result, a document that received an id (1 to 255) must be freed with DOV_DocFree. It does not
 * wait for the reader: -7 says to try again. `id` is left alone when nothing was fed. */
DOV_API DOV_RESULT DOV_CALL DOV_SingleDocHandle(DOV_HANDLE handle, uint8_t* id);

/* Newer only. The two halves of DOV_SingleDocHandle, so that the next document can start while
 * this one is being read. `flags` are DOV_START_* bits. The time-out bounds each later wait for
 * this document as well; if it is 0, those last 5 or 6 s. 1001 when the reader does not become
 * ready, or the document is not read, in that time. */
DOV_API DOV_RESULT DOV_CALL DOV_DocStart(uint8_t* id, uint32_t flags, uint32_t timeout_ms);
DOV_API DOV_RESULT DOV_CALL DOV_DocWaitFeed(uint8_t id);

/* Releases a document that the work mode holds in the path to its pocket. */
DOV_API DOV_RESULT DOV_CALL DOV_SortDocument(DOV_HANDLE handle, uint8_t id);

/* Ends a document in the library, waits until it has left the path (else 1024), and ends it in the
 * reader. -1000 for an id that the library does not hold. */
DOV_API DOV_RESULT DOV_CALL DOV_DocFree(DOV_HANDLE handle, uint8_t id);

/* Newer only. DOV_FREE_EARLY (from firmware level 123) lets the reader drop the document's images
 * at once; DOV_DocFree must still follow. */
DOV_API DOV_RESULT DOV_CALL DOV_DocFreeEx(DOV_HANDLE handle, uint8_t id, uint32_t option);

/* The codeline, after a letter for its source: 'C' CMC7, 'E' E13B, 'O' or 'o' optical. `size`
 * gives the buffer's size, at least 1, and receives the length of the text, which is cut to fit.
 * Results 5 and 7 deliver a text too; 9 means that none was asked for. */
DOV_API DOV_RESULT DOV_CALL DOV_ReceiveCodeline(DOV_HANDLE handle, uint8_t id, char* text,
                                                uint32_t* size);

/* The magnetic head's signal. `size` gives the buffer's size and receives the number of bytes. */
DOV_API DOV_RESULT DOV_CALL DOV_ReceiveMicrSamples(DOV_HANDLE handle, uint8_t id, void* buffer,
                                                   uint32_t* size);

/* One image, as raw data for DOV_ConvertImage, or under host image processing as a BMP file.
 * `size` gives the buffer's size, or 0 for the BUFSIZE setting, and receives the number of bytes.
 * -9 when the document has no such image; 1025 when the buffer is too small, for the image or for
 * the sensor's data that it is reduced from. Under host image processing a buffer too small for
 * the bitmap gives 1010 instead, and the image stays, so that the call can be repeated. The IR
 * selectors need host image processing. */
DOV_API DOV_RESULT DOV_CALL DOV_ReceiveImage(DOV_HANDLE handle, uint8_t selector, uint8_t id,
                                             void* buffer, uint32_t* size);

/* Converts what DOV_ReceiveImage gave: with `to_memory` 0 into the file `path` in a DOV_FMT_*
 * format, with 1 into `memory` as a BMP file. `memory`'s size is not passed: it must hold 1078
 * bytes and one for each sample of the raw image, or three for each sample of an older reader's
 * colour image, whose scan lines each become a column of pixels. */
DOV_API DOV_RESULT DOV_CALL DOV_ConvertImage(DOV_HANDLE handle, const void* image, uint8_t format,
                                             void* memory, const char* path, uint8_t to_memory);

/* Reads a barcode of type 0 (any), 8, 25 or 128 from what DOV_ReceiveImage gave. `size` gives the
 * text buffer's size and receives the length. 1025 when the text does not fit. When none is found:
 * 1022 on the newer generation without host image processing, else 0 with an empty text and a
 * length of 0. A colour image gives 1022 unless the host processes the images. */
DOV_API DOV_RESULT DOV_CALL DOV_GetBarcode(DOV_HANDLE handle, const void* image,
                                           uint32_t image_size, uint32_t type, char* text,
                                           uint32_t* size, uint32_t reserved);

/* ---- Documents to files ---- */

/* The folder that runs write to, until the next open. It must exist. -1000 when its name is longer
 * than 258 characters. */
DOV_API DOV_RESULT DOV_CALL DOV_SetImgPath(const char* folder);

/* Handles one document in work mode 1 and writes the three files named. `size` gives the size of
 * `codeline` and receives the text's length. On the newer generation those two may be null, and
 * ultraviolet images are written too, with "_uv" before the extension. It gives -1000 when the text
 * does not fit, or after 8 s; the files may then still be written, and DOV_RESET_DOCUMENTS or a
 * close must follow. -1000 while a run is going. */
DOV_API DOV_RESULT DOV_CALL DOV_SingleDocAcq(DOV_HANDLE handle, uint8_t format,
                                             const char* front_file, const char* rear_file,
                                             const char* codeline_file, char* codeline,
                                             uint32_t* size);

/* Handles `count` documents, or with 0 the whole hopper, in work mode 1. `options` are DOV_SEL_*
 * values or-ed. Files are named by `prefix` and a ten-digit number that starts at `first`. Ends
 * normally with 1005 (count reached), 1006 (feeder empty) or 1013. On the newer generation
 * `handled` receives one less than the number of documents fed. One run at a time, and only
 * while the library holds no document (else -1000). After a failure the documents before the failed
 * one have their files. */
DOV_API DOV_RESULT DOV_CALL DOV_AutoDocHandle(DOV_HANDLE handle, uint32_t count, uint32_t options,
                                              uint8_t format, const char* prefix, uint32_t first,
                                              uint32_t* handled);

/* Newer only. In work mode 1 it is DOV_AutoDocHandle. In work modes 2, 3, 4 and 6 it calls back,
 * endorses and sorts, and ends normally with 0. `started` and `extra` may be null. The first
 * failure stops the feeding, and the run ends with DOV_RESET_DOCUMENTS. -10 when the model lacks
 * the work mode, -103 when the path is not clear, -1000 while another run is going. */
DOV_API DOV_RESULT DOV_CALL DOV_AutoDocHandleEx(DOV_HANDLE handle, uint32_t count, uint32_t options,
                                                uint8_t format, const char* prefix, uint32_t first,
                                                uint32_t* started,
                                                const DOV_AUTO_EX_OPTIONS* extra);

/* ---- Images processed on the host (newer only; DOV_REG_HWCONFIG_EX.cfg1 bit 0) ---- */

/* Receives and processes an image, and keeps it with its document. `mode` must be 0. */
DOV_API DOV_RESULT DOV_CALL DOV_ReceiveDocImage(uint8_t id, uint8_t selector, uint32_t mode);

DOV_API DOV_RESULT DOV_CALL DOV_ProcessDocImage(uint8_t id, uint8_t selector,
                                                const DOV_DOC_PROCESS_PARAMS* params);

/* `mode` is a DOV_SAVE_* value: to the file `path`, or to `buffer`, whose size `size` gives and
 * which receives the number of bytes. */
DOV_API DOV_RESULT DOV_CALL DOV_SaveDocImage(uint8_t id, uint8_t selector, uint8_t format,
                                             uint32_t mode, const char* path, void* buffer,
                                             uint32_t* size);

/* Hands out the image itself, or with `copy` 1 a copy, as a DI_HANDLE of dov_img. The caller
 * closes it with DI_Close. */
DOV_API DOV_RESULT DOV_CALL DOV_ExportDocImage(uint8_t id, uint8_t selector, uint32_t* image,
                                               uint32_t copy);

DOV_API DOV_RESULT DOV_CALL DOV_DeleteDocImage(uint8_t id, uint8_t selector);

/* Read within a frame of a received image. 1025 when the text does not fit `size` bytes. */
DOV_API DOV_RESULT DOV_CALL DOV_GetDocCodeline(uint8_t id, uint8_t selector,
                                               DOV_DOC_CODELINE_REQ* request, char* text,
                                               uint32_t size);
DOV_API DOV_RESULT DOV_CALL DOV_GetDocBarcode(uint8_t id, uint8_t selector,
                                              DOV_DOC_BARCODE_REQ* request, char* text,
                                              uint32_t size);

/* ---- Badge reader and serial port ---- */

/* -1 without a badge reader, -2 when no badge was read, -3 when it is unreadable or reading is
 * off. */
DOV_API DOV_RESULT DOV_CALL DOV_ReceiveBadgeData(DOV_HANDLE handle, DOV_BADGE_DATA* badge);

/* `mode` is a DOV_SERIAL_* value. `settings` reads like "9600,N,8,1" (baud rate, parity letter,
 * data bits, stop bits); fields that it lacks are 0. A query writes it, in at most 32 bytes. A
 * close needs no text. The older generation takes a close with settings as settings for a closed
 * port, and any mode above DOV_SERIAL_QUERY for a query; the newer refuses such a mode with 101. */
DOV_API DOV_RESULT DOV_CALL DOV_OpenSerial(DOV_HANDLE handle, uint32_t mode, char* settings);

DOV_API DOV_RESULT DOV_CALL DOV_SetRegister_Serial(DOV_HANDLE handle, const DOV_REG_SERIAL* serial);
DOV_API DOV_RESULT DOV_CALL DOV_GetRegister_Serial(DOV_HANDLE handle, DOV_REG_SERIAL* serial);

/* At most 2048 bytes, 2046 on the older generation; a longer send gives 102 and sends nothing. With
 * length 0, `data` is a text. */
DOV_API DOV_RESULT DOV_CALL DOV_SendSerialData(DOV_HANDLE handle, const void* data,
                                               uint32_t length);

/* Up to `size` bytes of what the port has received, their number in `count`; -1 when nothing came.
 * The older generation hands over 4096 bytes at most, clears the first `size` bytes of the buffer
 * first, and with a size of 0 takes the length of the text that the buffer holds. The two
 * functions are the same. */
DOV_API DOV_RESULT DOV_CALL DOV_ReceiveSerialData(DOV_HANDLE handle, void* buffer, uint32_t size,
                                                  uint32_t* count);
DOV_API DOV_RESULT DOV_CALL DOV_ReceiveSerialDataVB(DOV_HANDLE handle, void* buffer, uint32_t size,
                                                    uint32_t* count);

/* ---- Firmware ---- */

/* Loads an S-record file into the reader, or into its recognition module. After a success the
 * reader restarts with the new firmware and is closed: open it again. After a failure it is back in
 * its normal mode and stays open, and the download may be repeated. 1015 when the file cannot be
 * opened, 1016 when it holds no data record or a bad one, -10 when it is for another model or
 * module, -11 when the reader has no recognition module, 1018 when a block was not acknowledged,
 * 200 for the link; a module's own steps fail with -1 to -8. */
DOV_API DOV_RESULT DOV_CALL DOV_FirmwareDownload(DOV_HANDLE handle, uint32_t reserved,
                                                 const char* file);

/* mode: DOV_FW_READ_FILE, DOV_FW_COMPARE or both. model receives the file's model name
 * (DOV_MODEL_NAME_SIZE bytes), or the name of its format for a module.
 * DOV_FW_COMPARE opens the reader last opened again, puts its version in *version and returns 2
 * when the file's version differs, else 1. DOV_FW_READ_FILE puts the file's version in *version
 * (major * 65536 + minor) and returns 0. Needs no open reader. */
DOV_API DOV_RESULT DOV_CALL DOV_FirmwareCtrl(uint32_t mode, const char* file, char* model,
                                             uint32_t* version, uint32_t reserved);

#ifdef __cplusplus
}
#endif
