/*
 * Packs a trained font into one byte string of chunks: header, cell, network layers, labels and an
 * end mark. Each chunk starts as the raw bytes of an engine struct, and Chunk then writes the tag
 * and length over its front, so whatever stands there is lost. The bytes therefore follow the
 * structs' layout in memory.
 */
#include "train/font_writer.h"

#include "recognition/engine/font_format.h"

#include <limits>
#include <stdexcept>

namespace dov::fonts {
namespace {

template <typename T>
std::string BytesOf(const T* values, size_t count) {
    return {reinterpret_cast<const char*>(values), count * sizeof(T)};
}

// Puts the tag and the length into the first bytes.
std::string Chunk(ocr::ChunkKind kind, std::string bytes) {
    const auto type =
        std::find_if(ocr::kChunkTypes.begin(), ocr::kChunkTypes.end(),
                     [&](const ocr::ChunkType& t) { return t.kind == ocr::kHostChunks + kind; });
    // Zeros pad a short chunk to its type's minimum, and an empty one to the head alone. The
    // length includes the head, so it is taken after this.
    bytes.resize(std::max({bytes.size(), size_t{type->minLength}, sizeof(ocr::DOV_OCR_CHUNK)}));
    if (bytes.size() > std::numeric_limits<uint16_t>::max()) {
        throw std::length_error("a layer has more weights than a chunk can hold");
    }
    const ocr::DOV_OCR_CHUNK head{{type->tag[0], type->tag[1]},
                                  static_cast<uint16_t>(bytes.size())};
    return bytes.replace(0, sizeof head, BytesOf(&head, 1));
}

std::string LayerChunk(const ocr::Layer& layer, bool last) {
    const auto narrow = [](auto value) { return static_cast<uint16_t>(value); };
    const ocr::NetworkChunk head{.endsGroup = layer.endsGroup,
                                 .lastLayer = last,
                                 .width = narrow(layer.output.width),
                                 .height = narrow(layer.output.height),
                                 .windowWidth = narrow(layer.window.width),
                                 .windowHeight = narrow(layer.window.height),
                                 .stepX = narrow(layer.step.width),
                                 .stepY = narrow(layer.step.height),
                                 .planeMask = layer.planeMask,
                                 .outputCount = narrow(layer.biases.size()),
                                 .weightMode = narrow(layer.weightPerTap ? 2 : 1)};
    return Chunk(ocr::kChunkNetwork, BytesOf(&head, 1) +
                                         BytesOf(layer.biases.data(), layer.biases.size()) +
                                         BytesOf(layer.weights.data(), layer.weights.size()));
}

} // namespace

std::string FontRecord(const ocr::Font& font) {
    ocr::HeaderChunk header{.type = font.id.type, .subtype = font.id.subtype};
    font.name.copy(header.name.data(), header.name.size() - 1);
    std::string record = Chunk(ocr::kChunkHeader, BytesOf(&header, 1) + font.version + '\0');

    // The cell goes first, as a layer with an output size but no biases or weights, so its
    // outputCount is 0.
    record += LayerChunk({.output = font.cell}, false);
    for (const ocr::Layer& layer : font.layers) {
        // This compares addresses, so the loop must run over references; a copy would never match
        // the last layer.
        record += LayerChunk(layer, &layer == &font.layers.back());
    }

    // Room for the fixed part comes first. Each label then takes kBytesPerLabel bytes, the
    // character followed by zeros, in the order of the network's outputs.
    std::string labels(sizeof(ocr::LabelsChunk), '\0');
    for (const char label : font.labels) {
        labels += label + std::string(ocr::kBytesPerLabel - 1, '\0');
    }
    return record + Chunk(ocr::kChunkLabels, labels) + Chunk(ocr::kChunkEnd, "");
}

} // namespace dov::fonts
