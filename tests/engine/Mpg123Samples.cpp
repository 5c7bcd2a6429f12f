/*
 * Decodes a whole file through libmpg123 into interleaved float32 samples, with gapless trimming
 * on and its messages silenced. The output format list is cleared, then each supported rate is
 * allowed in mono or stereo with float encoding alone. Reading goes in 64 KiB chunks until
 * MPG123_DONE, taking rate and channels again on MPG123_NEW_FORMAT. The unique_ptr frees the
 * handle even when an error throws.
 */
#include "Mpg123Samples.h"

#include <memory>
#include <stdexcept>

#include <mpg123.h>

TFloatSamples DecodeFloat(const std::string& FileName) {
    int Error = MPG123_OK;
    std::unique_ptr<mpg123_handle, decltype(&mpg123_delete)> Handle(mpg123_new(nullptr, &Error),
                                                                    mpg123_delete);
    if (!Handle) throw std::runtime_error("mpg123_new failed");
    mpg123_param(Handle.get(), MPG123_ADD_FLAGS, MPG123_GAPLESS | MPG123_QUIET, 0.0);
    mpg123_format_none(Handle.get());
    const long* Rates = nullptr;
    size_t RateCount = 0;
    mpg123_rates(&Rates, &RateCount);
    for (size_t Index = 0; Index < RateCount; ++Index)
        mpg123_format(Handle.get(), Rates[Index], MPG123_MONO | MPG123_STEREO, MPG123_ENC_FLOAT_32);
    if (mpg123_open(Handle.get(), FileName.c_str()) != MPG123_OK)
        throw std::runtime_error("mpg123 cannot open " + FileName);
    TFloatSamples Result;
    int Encoding = 0;
    mpg123_getformat(Handle.get(), &Result.SampleRate, &Result.Channels, &Encoding);
    std::vector<unsigned char> Buffer(65536);
    while (true) {
        size_t Done = 0;
        // Bytes read are kept before the status is checked, since a call may return data together
        // with DONE or NEW_FORMAT.
        const int Status = mpg123_read(Handle.get(), Buffer.data(), Buffer.size(), &Done);
        const float* Floats = reinterpret_cast<const float*>(Buffer.data());
        Result.Samples.insert(Result.Samples.end(), Floats, Floats + Done / sizeof(float));
        if (Status == MPG123_DONE) break;
        if (Status == MPG123_NEW_FORMAT) {
            mpg123_getformat(Handle.get(), &Result.SampleRate, &Result.Channels, &Encoding);
            continue;
        }
        if (Status != MPG123_OK)
            throw std::runtime_error(std::string("mpg123: ") + mpg123_strerror(Handle.get()));
    }
    mpg123_close(Handle.get());
    return Result;
}
