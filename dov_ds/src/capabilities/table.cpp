/*
 * Builds the list of capability descriptors from the chained words of table_row.h. CapabilityTable
 * first makes the value lists that several rows share, then the rows, and last hands the finished
 * rows to SupportedCaps, which draws from them the names for CAP_SUPPORTEDCAPS. N pairs a constant
 * with its own spelling, so renaming a constant also changes the name that the settings file must
 * use. Nothing is kept between calls: the caller gets a new vector of its own.
 */
#include "capabilities/table.h"

#include "capabilities/table_row.h"

// A constant with its name. DOV_NAMED cannot be wrapped: the constant would be expanded first.
#define N(constant) (Named{#constant, constant})

namespace dov::ds {
namespace {

constexpr TW_FIX32 Fix(double value) {
    return DoubleToFix32(value);
}

// Taken to fixed point and back, so that the double already holds a number that TW_FIX32 can
// express. 21 / 2.54 gives about 8.2677 inches. The frame below and the ICAP_PHYSICALWIDTH row
// start from this same rounded number and so agree; ICAP_MINIMUMWIDTH is a quarter of it, about
// 2.07.
constexpr double kA4Width = Fix32ToDouble(Fix(kA4.widthCm / kCentimetersPerInch));
constexpr double kA4Height = Fix32ToDouble(Fix(kA4.heightCm / kCentimetersPerInch));
// Both the upper end and the default of ICAP_FRAMES. Frames are compared by enclosure, so one that
// sticks out over a single edge is refused even if its area is smaller.
constexpr TW_FRAME kA4Frame = MakeFrame(0, 0, kA4Width, kA4Height);
// The lower end of ICAP_FRAMES, and the default of the frame lists for codelines and barcodes,
// which therefore start with one entry and not empty.
constexpr TW_FRAME kZeroFrame{};

// In the order in which CAP_SUPPORTEDCAPS lists them.
constexpr TW_UINT16 kSupportedCaps[] = {
    CAP_AUTOFEED,
    CAP_CLEARPAGE,
    CAP_DEVICEEVENT,
    CAP_DEVICEONLINE,
    CAP_DUPLEX,
    CAP_DUPLEXENABLED,
    CAP_ENDORSER,
    CAP_EXTENDEDCAPS,
    CAP_FEEDERALIGNMENT,
    CAP_FEEDERENABLED,
    CAP_FEEDERLOADED,
    CAP_FEEDERORDER,
    CAP_FEEDPAGE,
    CAP_INDICATORS,
    CAP_PAPERDETECTABLE,
    CAP_PRINTER,
    CAP_PRINTERENABLED,
    CAP_PRINTERMODE,
    CAP_PRINTERSTRING,
    CAP_SUPPORTEDCAPS,
    CAP_UICONTROLLABLE,
    CAP_XFERCOUNT,
    CCAP_ENABLE_MAGNETIC_CODELINE,
    CCAP_ENABLE_OPTICAL_CODELINE,
    CCAP_FRAME_OPTICAL_CODELINE,
    CCAP_IMAGEENABLED,
    CCAP_MAGNETIC_CODELINE_SUPPORTED,
    CCAP_OPTICAL_CODELINE_SUPPORTED,
    CCAP_OUTPUTTRAY,
    CCAP_PRINTERSTRINGX,
    CCAP_PRINTERSTRINGY,
    ICAP_AUTOMATICBORDERDETECTION,
    ICAP_AUTOMATICDESKEW,
    ICAP_AUTOMATICROTATE,
    ICAP_BITDEPTH,
    ICAP_BITORDER,
    ICAP_BRIGHTNESS,
    ICAP_COMPRESSION,
    ICAP_CONTRAST,
    ICAP_FRAMES,
    ICAP_EXTIMAGEINFO,
    ICAP_IMAGEFILEFORMAT,
    ICAP_JPEGPIXELTYPE,
    ICAP_JPEGQUALITY,
    ICAP_MAXFRAMES,
    ICAP_MINIMUMHEIGHT,
    ICAP_MINIMUMWIDTH,
    ICAP_ORIENTATION,
    ICAP_PHYSICALHEIGHT,
    ICAP_PHYSICALWIDTH,
    ICAP_PIXELFLAVOR,
    ICAP_PIXELTYPE,
    ICAP_PLANARCHUNKY,
    ICAP_THRESHOLD,
    ICAP_UNITS,
    ICAP_XFERMECH,
    ICAP_XRESOLUTION,
    ICAP_YRESOLUTION,
};

// CAP_SUPPORTEDCAPS, whose value names are the public capabilities of `table` and itself.
CDescCap SupportedCaps(const std::vector<CDescCap>& table) {
    // These two have no row in `table`: the row of CAP_SUPPORTEDCAPS is the one being made, and
    // ICAP_BITDEPTH is present only as its three variants.
    std::vector<Named> names{N(CAP_SUPPORTEDCAPS), N(ICAP_BITDEPTH)};
    for (const CDescCap& row : table) {
        // Leaves out the ids from 0xC000 up, which the three bit depth variants use. Only the id
        // is tested, so unregistered rows such as ICAP_BARCODETIMEOUT get a name as well, though
        // kSupportedCaps does not list them.
        if (row.id < ICAP_BITDEPTH_BW)
            names.push_back({row.name, row.id});
    }
    // The names restrict nothing. The value itself is kSupportedCaps and is not drawn from the
    // table, so a new row does not enter the list by itself.
    return Array(N(CAP_SUPPORTEDCAPS), TWTY_UINT16)
        .ReadOnly()
        .Names(names)
        .Defaults({std::begin(kSupportedCaps), std::end(kSupportedCaps)});
}

} // namespace

// The order of words in a row matters. ICAP_PIXELTYPE has TWPT_BW as its default after OneOf, and
// only the later Default makes it TWPT_GRAY. Names may cover more than the allowed values:
// ICAP_COMPRESSION allows four but names eight, so TWCP_LZW can be read from text although it is
// not allowed. Each registered row with a unit kind is also among the dependents that ICAP_UNITS
// leads; a new row of that sort belongs there too.
std::vector<CDescCap> CapabilityTable() {
    using enum UnitKind;
    // Shared by both axes. Allowed alone would make the first entry, 100, the default, so both
    // rows name 300 afterwards.
    const CValVector resolutions{Fix(100), Fix(200), Fix(300)};
    // CTW_NONE is missing here but is allowed and the default in the row that enables the fonts.
    // The application can therefore set it, while the settings file cannot name it, because a word
    // without a matching name is refused.
    const std::vector opticalFonts{N(CTW_OCRA), N(CTW_OCRB), N(CTW_OCRBALFANUM), N(CTW_E13B)};
    // CTW_E13B is in both font lists. Enabling differs, though: the magnetic row is a Single and
    // holds one font, the optical one is an Array and can hold several.
    const std::vector magneticFonts{N(CTW_CMC7), N(CTW_E13B), N(CTW_MICR)};
    const std::vector barcodeTypes{N(TWBT_3OF9), N(TWBT_2OF5INTERLEAVED), N(TWBT_PDF417)};
    // The same three as plain values, needed because OneOf sets no default for an Array.
    const CValVector allBarcodeTypes{TWBT_3OF9, TWBT_2OF5INTERLEAVED, TWBT_PDF417};

    // clang-format off
    std::vector<CDescCap> table{
        // The device and its feeder
        Bool(N(CAP_AUTOFEED), true),
        Bool(N(CAP_CLEARPAGE), false),
        Array(N(CAP_DEVICEEVENT), TWTY_UINT16).Adjusts()
            .OneOf({N(TWDE_DEVICEOFFLINE), N(TWDE_DEVICEREMOVED), N(TWDE_PAPERJAM)}),
        Bool(N(CAP_DEVICEONLINE), false).ReadOnly(),
        Single(N(CAP_DUPLEX), TWTY_UINT16).Always(TWDX_1PASSDUPLEX).Names({N(TWDX_1PASSDUPLEX)}).ReadOnly(),
        Bool(N(CAP_DUPLEXENABLED), false),
        Array(N(CAP_EXTENDEDCAPS), TWTY_UINT16).OneOf({N(CAP_CLEARPAGE), N(CAP_FEEDPAGE)}),
        Single(N(CAP_FEEDERALIGNMENT), TWTY_UINT16).Always(TWFA_NONE).Names({N(TWFA_NONE)}),
        Bool(N(CAP_FEEDERENABLED), true).Allowed({1}),
        Bool(N(CAP_FEEDERLOADED), false).ReadOnly(),
        Single(N(CAP_FEEDERORDER), TWTY_UINT16).Always(TWFO_FIRSTPAGEFIRST).Names({N(TWFO_FIRSTPAGEFIRST)}),
        Bool(N(CAP_FEEDPAGE), false),
        Bool(N(CAP_INDICATORS), false).Allowed({0}),
        Bool(N(CAP_PAPERDETECTABLE), true).ReadOnly(),
        Bool(N(CAP_UICONTROLLABLE), true).ReadOnly(),
        Choice(N(CCAP_OUTPUTTRAY), TWTY_INT16).OneOf({N(CTW_DOCWITHHELD), N(CTW_OUTPUTTRAY1)}).Default(CTW_OUTPUTTRAY1),

        // The printer
        Single(N(CAP_ENDORSER), TWTY_UINT32).Between(0, UINT32_MAX).Default(0),
        Choice(N(CAP_PRINTER)).OneOf({N(TWPR_IMPRINTERBOTTOMBEFORE)}).Narrowable(),
        Bool(N(CAP_PRINTERENABLED), false),
        Choice(N(CAP_PRINTERMODE)).OneOf({N(TWPM_SINGLESTRING)}).Narrowable(),
        Single(N(CAP_PRINTERSTRING), TWTY_STR255).Between(std::string(), std::string("\xAD")).Default(std::string()),
        Single(N(CCAP_PRINTERSTRINGX), TWTY_FIX32).Between(Fix(0), Fix(32767)).Default(Fix(0)).Is(Length),
        Single(N(CCAP_PRINTERSTRINGY), TWTY_FIX32).Between(Fix(0), Fix(32767)).Default(Fix(0)).Is(Length),

        // Units and geometry
        Choice(N(ICAP_UNITS)).OneOf({N(TWUN_INCHES), N(TWUN_CENTIMETERS)}).Narrowable()
            .Leads({CCAP_FRAME_OPTICAL_CODELINE, CCAP_PRINTERSTRINGX, CCAP_PRINTERSTRINGY, ICAP_FRAMES,
                    ICAP_MINIMUMHEIGHT, ICAP_MINIMUMWIDTH, ICAP_PHYSICALHEIGHT, ICAP_PHYSICALWIDTH,
                    ICAP_XRESOLUTION, ICAP_YRESOLUTION}),
        Single(N(ICAP_FRAMES), TWTY_FRAME).Between(kZeroFrame, kA4Frame).Default(kA4Frame).Is(Length),
        Single(N(ICAP_MAXFRAMES), TWTY_UINT16).Always(1),
        Single(N(ICAP_MINIMUMHEIGHT), TWTY_FIX32).Always(Fix(kA4Height / 4)).Is(Length).ReadOnly(),
        Single(N(ICAP_MINIMUMWIDTH), TWTY_FIX32).Always(Fix(kA4Width / 4)).Is(Length).ReadOnly(),
        Single(N(ICAP_PHYSICALHEIGHT), TWTY_FIX32).Always(Fix(kA4Height)).Is(Length).ReadOnly(),
        Single(N(ICAP_PHYSICALWIDTH), TWTY_FIX32).Always(Fix(kA4Width)).Is(Length).ReadOnly(),
        Choice(N(ICAP_XRESOLUTION), TWTY_FIX32).Allowed(resolutions).Default(Fix(300)).Is(Resolution).Narrowable().Adjusts(),
        Choice(N(ICAP_YRESOLUTION), TWTY_FIX32).Allowed(resolutions).Default(Fix(300)).Is(Resolution).Narrowable().Adjusts(),

        // Pixels
        Bool(N(CCAP_IMAGEENABLED), true),
        Choice(N(ICAP_PIXELTYPE)).OneOf({N(TWPT_BW), N(TWPT_GRAY), N(TWPT_RGB)}).Default(TWPT_GRAY).Narrowable(),
        Choice(N(ICAP_BITDEPTH_BW)).Allowed({1}).Narrowable(),
        Choice(N(ICAP_BITDEPTH_GRAY)).Allowed({8}).Narrowable(),
        Choice(N(ICAP_BITDEPTH_RGB)).Allowed({24}).Narrowable(),
        Choice(N(ICAP_BITORDER)).OneOf({N(TWBO_MSBFIRST)}),
        Choice(N(ICAP_PIXELFLAVOR)).OneOf({N(TWPF_CHOCOLATE)}).Narrowable(),
        Choice(N(ICAP_PLANARCHUNKY)).OneOf({N(TWPC_CHUNKY)}).Narrowable(),

        // Image processing
        Bool(N(ICAP_AUTOMATICBORDERDETECTION), true),
        Bool(N(ICAP_AUTOMATICDESKEW), false),
        Bool(N(ICAP_AUTOMATICROTATE), true),
        Choice(N(ICAP_ORIENTATION)).Narrowable()
            .OneOf({N(TWOR_PORTRAIT), N(TWOR_LANDSCAPE), N(TWOR_ROT90), N(TWOR_ROT180)}),
        Single(N(ICAP_BRIGHTNESS), TWTY_FIX32).Between(Fix(-1000), Fix(1000)).Default(Fix(0)),
        Single(N(ICAP_CONTRAST), TWTY_FIX32).Between(Fix(-1000), Fix(1000)).Default(Fix(0)),
        Single(N(ICAP_THRESHOLD), TWTY_FIX32).Between(Fix(0), Fix(255)).Default(Fix(128)),

        // Transfers
        Single(N(CAP_XFERCOUNT), TWTY_INT16).Between(-1, INT16_MAX).Default(-1),
        Choice(N(ICAP_XFERMECH)).OneOf({N(TWSX_NATIVE), N(TWSX_MEMORY), N(TWSX_FILE)}).Default(TWSX_FILE)
            .Narrowable().Leads({ICAP_COMPRESSION}),
        Choice(N(ICAP_COMPRESSION)).Allowed({TWCP_NONE, TWCP_JPEG, TWCP_GROUP31D, TWCP_GROUP4})
            .Names({N(TWCP_NONE), N(TWCP_JPEG), N(TWCP_GROUP31D), N(TWCP_GROUP4),
                    N(TWCP_GROUP31DEOL), N(TWCP_GROUP32D), N(TWCP_JBIG), N(TWCP_LZW)}),
        Choice(N(ICAP_IMAGEFILEFORMAT)).OneOf({N(TWFF_BMP), N(TWFF_JFIF), N(TWFF_TIFF)}).Narrowable(),
        Choice(N(ICAP_JPEGPIXELTYPE)).OneOf({N(TWPT_GRAY), N(TWPT_RGB)}).Narrowable(),
        Single(N(ICAP_JPEGQUALITY), TWTY_INT16).Between(TWJQ_LOW, 100).Default(60),
        Bool(N(ICAP_EXTIMAGEINFO), true),

        // Codelines
        Single(N(CCAP_ENABLE_MAGNETIC_CODELINE), TWTY_INT16).Names(magneticFonts)
            .Allowed({CTW_NONE, CTW_CMC7, CTW_E13B, CTW_MICR}).Default(CTW_NONE),
        Array(N(CCAP_ENABLE_OPTICAL_CODELINE), TWTY_INT16).Names(opticalFonts)
            .Allowed({CTW_NONE, CTW_OCRA, CTW_OCRB, CTW_OCRBALFANUM, CTW_E13B}).Default(CTW_NONE),
        Array(N(CCAP_FRAME_OPTICAL_CODELINE), TWTY_FRAME).Default(kZeroFrame).Is(Length),
        Array(N(CCAP_MAGNETIC_CODELINE_SUPPORTED), TWTY_INT16).Names(magneticFonts)
            .Defaults({CTW_CMC7, CTW_E13B, CTW_MICR}).ReadOnly(),
        Array(N(CCAP_OPTICAL_CODELINE_SUPPORTED), TWTY_INT16).Names(opticalFonts)
            .Defaults({CTW_OCRA, CTW_OCRB, CTW_OCRBALFANUM, CTW_E13B}).ReadOnly(),

        // Barcodes, which this version does not read
        Array(N(CCAP_BARCODETYPES_FOR_FRAMES), TWTY_UINT16).OneOf(barcodeTypes).Default(TWON_DONTCARE16).Unregistered(),
        Array(N(CCAP_FRAME_BARCODE), TWTY_FRAME).Default(kZeroFrame).Is(Length).Unregistered(),
        Bool(N(ICAP_BARCODEDETECTIONENABLED), false).Unregistered(),
        Single(N(ICAP_BARCODEMAXRETRIES), TWTY_UINT32).Between(1, 5).Default(1).Unregistered(),
        Single(N(ICAP_BARCODEMAXSEARCHPRIORITIES), TWTY_UINT32).Between(1, 8).Default(8).Unregistered(),
        Choice(N(ICAP_BARCODESEARCHMODE)).OneOf({N(TWBD_HORZ)}).Unregistered(),
        Array(N(ICAP_BARCODESEARCHPRIORITIES), TWTY_UINT16).OneOf(barcodeTypes).Defaults(allBarcodeTypes).Unregistered(),
        Single(N(ICAP_BARCODETIMEOUT), TWTY_UINT32).Between(0, UINT32_MAX).Default(0).Unregistered(),
        Array(N(ICAP_SUPPORTEDBARCODETYPES), TWTY_UINT16).OneOf(barcodeTypes).Defaults(allBarcodeTypes).ReadOnly()
            .Unregistered(),
    };
    // clang-format on
    table.push_back(SupportedCaps(table));
    // The row of CAP_SUPPORTEDCAPS has to be the last one: a row added after it would have no name
    // there.
    return table;
}

} // namespace dov::ds
