#include "AudioComponent.h"
#include "AudioDevice.h"
#include "Misc/Paths.h"
#include "SDLAudioMixer.h"
#include "SoundFileDecoder.h"
#include "Sound.h"
#include "TessaronTestDirs.h"
#include "UObject/GarbageCollection.h"

#include <SDL.h>
#include <vorbis/vorbisenc.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <thread>

namespace
{
// SDL's disk driver writes what the device plays to a file, as 32-bit float stereo here.
class SDLAudioMixerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Dir = TessaronTest::MakeScratchDir("SDLAudioMixer");
        Output = (Dir / "played.raw").string();
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", Output.c_str(), 1);
        PreviousContent = FPaths::ProjectContentDir();
        FPaths::SetProjectContentDir(FString(Dir.string()));
        FAudioDevice::Get().Reset();
        ASSERT_EQ(SDL_Init(0), 0) << SDL_GetError();
    }
    void TearDown() override
    {
        Mixer.Close();
        FAudioDevice::Get().Reset();
        FPaths::SetProjectContentDir(PreviousContent);
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
        CollectGarbage();
        SDL_Quit();
    }

    // One second of 16-bit mono at 22050 Hz (the mixer converts it), every sample at Level.
    void WriteWav(const char* Name, float Level) const
    {
        const int32 Rate = 48000;
        const int16 Value = static_cast<int16>(Level * 32767.f);
        std::ofstream File(Dir / Name, std::ios::binary);
        const auto Put32 = [&](uint32 V) { File.write(reinterpret_cast<const char*>(&V), 4); };
        const auto Put16 = [&](uint16 V) { File.write(reinterpret_cast<const char*>(&V), 2); };
        File.write("RIFF", 4);
        Put32(36 + Rate * 2);
        File.write("WAVEfmt ", 8);
        Put32(16);
        Put16(1);
        Put16(1);
        Put32(Rate);
        Put32(Rate * 2);
        Put16(2);
        Put16(16);
        File.write("data", 4);
        Put32(Rate * 2);
        for (int32 i = 0; i < Rate; ++i)
        {
            Put16(static_cast<uint16>(Value));
        }
    }

    static UAudioComponent* Playing(const char* File, float Volume)
    {
        USoundWave* Wave = NewObject<USoundWave>();
        Wave->SourceFile = File;
        Wave->Duration = 1.f;
        Wave->bLooping = true;
        UAudioComponent* Audio = NewObject<UAudioComponent>();
        Audio->Sound = Wave;
        Audio->VolumeMultiplier = Volume;
        Audio->Play();
        return Audio;
    }

    // Faster than the device plays, so its queue never runs dry in between (which it would
    // fill with silence); less than its queue holds.
    void Play(int32 Frames)
    {
        const float Step = 1.f / 60.f;
        for (int32 i = 0; i < Frames; ++i)
        {
            FAudioDevice::Get().Update(Step);
            Mixer.MixFrame(Step);
        }
    }

    // The left channel of what was played without the device's silence (which it writes when
    // it takes a buffer ahead of the queue): the tone and its fade are never exactly 0.
    TArray<float> Heard()
    {
        for (int32 Wait = 0; Wait < 300 && Mixer.GetQueuedSeconds() > 0.0; ++Wait)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // The last buffer the driver took.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        Mixer.Close();
        std::ifstream File(Output, std::ios::binary);
        TArray<float> Left;
        float Frame[2];
        while (File.read(reinterpret_cast<char*>(Frame), sizeof(Frame)))
        {
            if (Frame[0] != 0.f)
            {
                Left.Add(Frame[0]);
            }
        }
        return Left;
    }

    static float MeanOf(const TArray<float>& Samples, int32 From, int32 Count)
    {
        double Sum = 0.0;
        for (int32 i = From; i < From + Count; ++i)
        {
            Sum += Samples[i];
        }
        return static_cast<float>(Sum / Count);
    }

    std::filesystem::path Dir;
    std::string Output;
    FString PreviousContent;
    FSDLAudioMixer Mixer;
};
} // namespace

// A sound is heard at its volume and a fade lowers it to silence; a sound whose file cannot be
// read stays silent and the other plays on.
TEST_F(SDLAudioMixerTest, APlayedSoundIsHeardAtItsVolumeAndAFadeLowersIt)
{
    WriteWav("tone.wav", 0.8f);
    FString Error;
    ASSERT_TRUE(Mixer.Open(Error)) << *Error;
    UAudioComponent* Tone = Playing("tone.wav", 0.5f);
    UAudioComponent* Broken = Playing("missing.wav", 1.f);
    Play(12);
    Tone->FadeOut(0.25f, 0.f);
    Play(16);
    EXPECT_FALSE(Tone->IsPlaying()) << "the fade to silence ends it";
    EXPECT_TRUE(Broken->IsPlaying()) << "a silent sound keeps its state";

    const TArray<float> Left = Heard();
    const int32 Rate = FSDLAudioMixer::Rate;
    const int32 FadeStart = Rate / 5;
    const int32 Twentieth = Rate / 20;
    ASSERT_GT(Left.Num(), FadeStart + 4 * Twentieth) << "too little was played";
    EXPECT_NEAR(MeanOf(Left, Rate / 50, Rate / 10), 0.4f, 0.01f) << "0.8 at half volume";
    // Each twentieth of a second into the fade is quieter than the one before, down to silence.
    float Before = MeanOf(Left, FadeStart - Twentieth, Twentieth);
    EXPECT_NEAR(Before, 0.4f, 0.01f);
    for (int32 Step = 0; Step < 4; ++Step)
    {
        const float Now = MeanOf(Left, FadeStart + Step * Twentieth, Twentieth);
        EXPECT_LT(Now, Before - 0.03f) << "step " << Step;
        Before = Now;
    }
    // Then nothing: the fade to silence ended the sound.
    EXPECT_LT(Left.Num(), FadeStart + 5 * Twentieth + Twentieth / 4);
}

namespace
{
// Half a second of a 440 Hz sine of amplitude 0.5, mono at 44100 Hz, through libvorbisenc.
bool WriteOggTone(const std::filesystem::path& Path)
{
    const int32 Rate = 44100;
    vorbis_info Info;
    vorbis_info_init(&Info);
    if (vorbis_encode_init_vbr(&Info, 1, Rate, 0.4f) != 0)
    {
        vorbis_info_clear(&Info);
        return false;
    }
    vorbis_comment Comment;
    vorbis_comment_init(&Comment);
    vorbis_dsp_state Dsp;
    vorbis_block Block;
    vorbis_analysis_init(&Dsp, &Info);
    vorbis_block_init(&Dsp, &Block);
    ogg_stream_state Stream;
    ogg_stream_init(&Stream, 7);
    std::ofstream File(Path, std::ios::binary);
    ogg_page Page;
    const auto WritePage = [&] {
        File.write(reinterpret_cast<const char*>(Page.header), Page.header_len);
        File.write(reinterpret_cast<const char*>(Page.body), Page.body_len);
    };
    ogg_packet Header, CommentPacket, Code;
    vorbis_analysis_headerout(&Dsp, &Comment, &Header, &CommentPacket, &Code);
    ogg_stream_packetin(&Stream, &Header);
    ogg_stream_packetin(&Stream, &CommentPacket);
    ogg_stream_packetin(&Stream, &Code);
    while (ogg_stream_flush(&Stream, &Page) != 0)
    {
        WritePage();
    }
    const int32 Frames = Rate / 2;
    float** Buffer = vorbis_analysis_buffer(&Dsp, Frames);
    for (int32 i = 0; i < Frames; ++i)
    {
        Buffer[0][i] = 0.5f * std::sin(2.f * 3.14159265f * 440.f * static_cast<float>(i) / Rate);
    }
    vorbis_analysis_wrote(&Dsp, Frames);
    vorbis_analysis_wrote(&Dsp, 0);
    ogg_packet Packet;
    while (vorbis_analysis_blockout(&Dsp, &Block) == 1)
    {
        vorbis_analysis(&Block, nullptr);
        vorbis_bitrate_addblock(&Block);
        while (vorbis_bitrate_flushpacket(&Dsp, &Packet) == 1)
        {
            ogg_stream_packetin(&Stream, &Packet);
            while (ogg_stream_pageout(&Stream, &Page) != 0)
            {
                WritePage();
            }
        }
    }
    while (ogg_stream_flush(&Stream, &Page) != 0)
    {
        WritePage();
    }
    ogg_stream_clear(&Stream);
    vorbis_block_clear(&Block);
    vorbis_dsp_clear(&Dsp);
    vorbis_comment_clear(&Comment);
    vorbis_info_clear(&Info);
    return static_cast<bool>(File);
}
} // namespace

// OGG Vorbis files decode to their samples at the mixer's rate and channels; files of other
// kinds, and damaged ones, are refused with a reason.
TEST(SoundFileDecoder, OggDecodesAndOtherFilesAreRefused)
{
    const std::filesystem::path Dir = TessaronTest::MakeScratchDir("SoundFileDecoder");
    ASSERT_TRUE(WriteOggTone(Dir / "tone.ogg"));
    FDecodedSound Sound;
    FString Error;
    ASSERT_TRUE(SoundFileDecoder::Decode(FString((Dir / "tone.ogg").string()), 48000, 2, Sound, Error)) << *Error;
    EXPECT_EQ(Sound.Channels, 2);
    EXPECT_NEAR(static_cast<double>(Sound.NumFrames()), 24000.0, 1200.0) << "half a second at 48 kHz";
    double Square = 0.0;
    for (int64 Frame = 4800; Frame < 19200; ++Frame)
    {
        Square += Sound.Samples[static_cast<int32>(Frame * 2)] * Sound.Samples[static_cast<int32>(Frame * 2)];
        EXPECT_EQ(Sound.Samples[static_cast<int32>(Frame * 2)], Sound.Samples[static_cast<int32>(Frame * 2 + 1)]);
    }
    EXPECT_NEAR(std::sqrt(Square / 14400.0), 0.5 / std::sqrt(2.0), 0.03) << "the sine's loudness";

    std::ofstream(Dir / "noise.ogg") << "not a vorbis stream";
    std::ofstream(Dir / "noise.wav") << "RIFF but not really";
    for (const char* Name : {"noise.ogg", "noise.wav", "tone.mp3", "absent.wav"})
    {
        Error.Empty();
        EXPECT_FALSE(SoundFileDecoder::Decode(FString((Dir / Name).string()), 48000, 2, Sound, Error)) << Name;
        EXPECT_FALSE(Error.IsEmpty()) << Name;
    }
}
