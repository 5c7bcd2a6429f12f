// The levels of frame heads two at a time with AVX2: each 128-bit half of a register
// holds one frame's four granule fields (granule 0 and 1, channel 0 and 1), brought out
// of the side information by byte shuffles and shifts lane by lane. The codes
// are those of TGranuleLevels::Code, to the bit. Other processors than x86-64 take the
// levels one head at a time.

#include "FrameLoudness.h"

#if defined(__x86_64__)

#include <immintrin.h>

#include <cstring>

namespace {

// Where a kind of frame (MPEG-1 or not, one channel or two, CRC or not) keeps its fields:
// two 16-byte loads from the head, and for each lane the shuffle that takes the four
// bytes a field part starts in, most significant first, and the left shift that drops the
// bits before it. The lanes are those of GranuleFieldBits.
struct TFieldLayout {
    uint32_t Kind = 0;
    int32_t ChunkOffset[2] = {};
    alignas(16) uint8_t LengthShuffle[2][16] = {};
    alignas(16) uint8_t RestShuffle[2][16] = {};
    alignas(16) uint32_t LengthShift[4] = {};
    alignas(16) uint32_t RestShift[4] = {};
};

// A head's kind: its first 4 bytes with only the first byte (0xFF for a frame; a head
// marked silent has 0), the version bits, the protection bit and the channel mode kept.
// Stereo, joint stereo and dual channel are kinds of their own, laid out alike.
uint32_t KindOf(const uint8_t* Head) {
    uint32_t Word;
    std::memcpy(&Word, Head, sizeof Word);
    return Word & 0xC00019FFu; // little-endian: byte 0 in the low bits, byte 3 in the high ones
}

// No head is of this kind.
constexpr uint32_t NoKind = 0xFFFFFFFFu;

TFieldLayout LayoutOf(uint32_t Kind) {
    const bool Mpeg1 = ((Kind >> 8) & 0x18) == 0x18;
    const bool Mono = (Kind >> 30) == 3;
    const bool Crc = ((Kind >> 8) & 1) == 0;
    const int* Fields = GranuleFieldBits(Mpeg1, Mono).At;
    const int SideBit = (Crc ? 6 : 4) * 8;

    TFieldLayout Layout;
    Layout.Kind = Kind;
    for (int Chunk = 0; Chunk < 2; ++Chunk)
        Layout.ChunkOffset[Chunk] = (SideBit + std::min(Fields[2 * Chunk], Fields[2 * Chunk + 1])) / 8;
    for (auto& Shuffle : {Layout.LengthShuffle, Layout.RestShuffle})
        for (int Chunk = 0; Chunk < 2; ++Chunk)
            std::fill(std::begin(Shuffle[Chunk]), std::end(Shuffle[Chunk]),
                      uint8_t{0x80}); // 0x80: a zero byte
    for (int Lane = 0; Lane < 4; ++Lane) {
        const int Chunk = Lane / 2;
        // part2_3_length's 12 bits start at the field; big_values and global_gain 12 bits on.
        for (const int Part : {0, 1}) {
            const int Bit = SideBit + Fields[Lane] + 12 * Part;
            uint8_t* Shuffle = Part == 0 ? Layout.LengthShuffle[Chunk] : Layout.RestShuffle[Chunk];
            for (int Byte = 0; Byte < 4; ++Byte) // little-endian lane: its lowest byte is the last
                Shuffle[Lane * 4 + Byte] =
                    static_cast<uint8_t>(Bit / 8 + 3 - Byte - Layout.ChunkOffset[Chunk]);
            (Part == 0 ? Layout.LengthShift : Layout.RestShift)[Lane] = static_cast<uint32_t>(Bit % 8);
        }
    }
    return Layout;
}

// TGranuleLevels' table in 32-bit entries, as the vector lanes take them.
const int32_t* WideTable() {
    static const auto Table = [] {
        std::array<int32_t, TGranuleLevels::TableSize> Wide{};
        for (uint32_t Index = 0; Index < Wide.size(); ++Index)
            Wide[Index] = GranuleLevels.BitsCodeAt(Index);
        return Wide;
    }();
    return Table.data();
}

// Everything below is compiled for AVX2 and runs only where the processor has it.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif

struct TLayoutRegisters {
    __m256i LengthShuffle[2];
    __m256i RestShuffle[2];
    __m256i LengthShift;
    __m256i RestShift;
    // The constants of TwoSpans, set once: made afresh in the loop, each costs three
    // instructions.
    __m256i GainMask;
    __m256i LengthRows;
    __m256i GainScale;
    __m256i Quietest;
    __m256i Loudest;
};

// 16 bytes in both halves of a register.
__m256i Both(const void* Half) {
    return _mm256_broadcastsi128_si256(_mm_load_si128(static_cast<const __m128i*>(Half)));
}

TLayoutRegisters RegistersOf(const TFieldLayout& Layout) {
    TLayoutRegisters Registers;
    for (int Chunk = 0; Chunk < 2; ++Chunk) {
        Registers.LengthShuffle[Chunk] = Both(Layout.LengthShuffle[Chunk]);
        Registers.RestShuffle[Chunk] = Both(Layout.RestShuffle[Chunk]);
    }
    Registers.LengthShift = Both(Layout.LengthShift);
    Registers.RestShift = Both(Layout.RestShift);
    Registers.GainMask = _mm256_set1_epi32(0xFF);
    Registers.LengthRows = _mm256_set1_epi32(0xFE0);
    Registers.GainScale = _mm256_set1_epi32(299);
    Registers.Quietest = _mm256_set1_epi32(1);
    Registers.Loudest = _mm256_set1_epi32(255);
    return Registers;
}

// 16 bytes at Offset of the first head in the low half, of the second in the high one.
__m256i Chunks(const uint8_t* First, const uint8_t* Second, int32_t Offset) {
    const __m128i Low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(First + Offset));
    const __m128i High = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Second + Offset));
    return _mm256_inserti128_si256(_mm256_castsi128_si256(Low), High, 1);
}

// The spans of two heads of the layout's kind.
void TwoSpans(const uint8_t* First, const uint8_t* Second, const TFieldLayout& Layout,
              const TLayoutRegisters& Registers, const int32_t* Table, TLevelSpan* Spans) {
    const __m256i Chunk0 = Chunks(First, Second, Layout.ChunkOffset[0]);
    const __m256i Chunk1 = Chunks(First, Second, Layout.ChunkOffset[1]);
    const __m256i LengthBytes = _mm256_or_si256(_mm256_shuffle_epi8(Chunk0, Registers.LengthShuffle[0]),
                                                _mm256_shuffle_epi8(Chunk1, Registers.LengthShuffle[1]));
    const __m256i RestBytes = _mm256_or_si256(_mm256_shuffle_epi8(Chunk0, Registers.RestShuffle[0]),
                                              _mm256_shuffle_epi8(Chunk1, Registers.RestShuffle[1]));
    // Each part at the top of its lane: the shift pushes the bits before it out.
    const __m256i Length = _mm256_srli_epi32(_mm256_sllv_epi32(LengthBytes, Registers.LengthShift), 20);
    const __m256i Rest = _mm256_sllv_epi32(RestBytes, Registers.RestShift);
    const __m256i Gain = _mm256_and_si256(_mm256_srli_epi32(Rest, 15), Registers.GainMask);
    // TGranuleLevels::IndexOf: big_values' top 5 bits are the top of Rest.
    const __m256i Index =
        _mm256_or_si256(_mm256_and_si256(Length, Registers.LengthRows), _mm256_srli_epi32(Rest, 27));
    // Eight plain loads: the gather instruction takes longer on the processors measured.
    alignas(32) uint32_t At[8];
    _mm256_store_si256(reinterpret_cast<__m256i*>(At), Index);
    const __m256i Bits = _mm256_setr_epi32(Table[At[0]], Table[At[1]], Table[At[2]], Table[At[3]],
                                           Table[At[4]], Table[At[5]], Table[At[6]], Table[At[7]]);
    const __m256i Sum =
        _mm256_add_epi32(Bits, _mm256_srli_epi32(_mm256_mullo_epi32(Gain, Registers.GainScale), 8));
    const __m256i Clamped = _mm256_min_epi32(_mm256_max_epi32(Sum, Registers.Quietest), Registers.Loudest);
    // No Huffman data at all is silence.
    const __m256i Silent = _mm256_cmpeq_epi32(Length, _mm256_setzero_si256());
    const __m256i Codes = _mm256_andnot_si256(Silent, Clamped);

    // Each granule as loud as its loudest channel, then the quieter and the louder granule.
    const __m256i Granules = _mm256_max_epi32(Codes, _mm256_shuffle_epi32(Codes, _MM_SHUFFLE(2, 3, 0, 1)));
    const __m256i Swapped = _mm256_shuffle_epi32(Granules, _MM_SHUFFLE(1, 0, 3, 2));
    const __m256i Packed = _mm256_or_si256(_mm256_min_epi32(Granules, Swapped),
                                           _mm256_slli_epi32(_mm256_max_epi32(Granules, Swapped), 8));
    // Both spans in one store: each is its Low byte, then its High byte.
    static_assert(sizeof(TLevelSpan) == 2);
    const int Both = _mm_cvtsi128_si32(
        _mm_unpacklo_epi16(_mm256_castsi256_si128(Packed), _mm256_extracti128_si256(Packed, 1)));
    std::memcpy(static_cast<void*>(Spans), &Both, sizeof Both);
}

void SpansAvx2(const TFrameHead* Heads, size_t Count, TLevelSpan* Spans) {
    const int32_t* Table = WideTable();
    TFieldLayout Layout;
    Layout.Kind = NoKind; // set from the first pair of frames alike
    TLayoutRegisters Registers{};
    size_t Index = 0;
    for (; Index + 2 <= Count; Index += 2) {
        const uint8_t* First = Heads[Index].Bytes;
        const uint8_t* Second = Heads[Index + 1].Bytes;
        const uint32_t Kind = KindOf(First);
        if (Kind != Layout.Kind && Kind == KindOf(Second) && (Kind & 0xFF) == 0xFF) {
            Layout = LayoutOf(Kind);
            Registers = RegistersOf(Layout);
        }
        if (Kind == Layout.Kind && KindOf(Second) == Kind) {
            TwoSpans(First, Second, Layout, Registers, Table, Spans + Index);
        } else {
            Spans[Index] = FrameLoudnessOf(First);
            Spans[Index + 1] = FrameLoudnessOf(Second);
        }
    }
    if (Index < Count) Spans[Index] = FrameLoudnessOf(Heads[Index].Bytes);
}

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

} // namespace

bool LevelsOfHeadsAvx2(const TFrameHead* Heads, size_t Count, TLevelSpan* Spans) {
    static const bool HasAvx2 = __builtin_cpu_supports("avx2");
    if (!HasAvx2) return false;
    if (Count > 0) SpansAvx2(Heads, Count, Spans);
    return true;
}

#else

bool LevelsOfHeadsAvx2(const TFrameHead*, size_t, TLevelSpan*) {
    return false;
}

#endif
