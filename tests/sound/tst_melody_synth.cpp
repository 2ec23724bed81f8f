// The built-in synthesizer, rendered offline (no audio device): the note
// messages the melody sends must sound the pitches of the C-major melody.
#include "pitch.h"
#include "sound/melody_synth.h"
#include "sound/midi_messages.h"
#include "sound/quiet_probe.h"
#include "sound/soundfont.h"

#include <QtTest>

using namespace pelko;

namespace {

constexpr double kRate = 44100.0;

struct Render
{
    std::vector<float> left, right;
    void append(sound::MelodySynth &synth, double seconds)
    {
        const size_t at = left.size();
        const int frames = int(seconds * kRate);
        left.resize(at + size_t(frames));
        right.resize(at + size_t(frames));
        synth.render(left.data() + at, right.data() + at, frames);
    }
    // Pitch of the window [from, from + length) seconds, left channel.
    double pitchAt(double from, double length = 0.2) const
    {
        return soundtest::estimatePitch(left.data() + int(from * kRate), int(length * kRate), kRate);
    }
    double rmsAt(double from, double length) const
    {
        return soundtest::rms(left.data() + int(from * kRate), int(length * kRate));
    }
};

} // namespace

class TestMelodySynth : public QObject
{
    Q_OBJECT

    std::string m_SoundFont;

    std::unique_ptr<sound::MelodySynth> newSynth()
    {
        auto synth = sound::MelodySynth::create(m_SoundFont, kRate);
        if (!synth)
            qFatal("the synthesizer did not load %s", m_SoundFont.c_str());
        return synth;
    }

private slots:
    void initTestCase()
    {
        sound::silenceLibraries();
        m_SoundFont = sound::findSystemSoundFont();
        QVERIFY2(!m_SoundFont.empty(), "no General MIDI soundfont (package timgm6mb-soundfont)");
    }

    void eachScaleStepSoundsItsPitch_data()
    {
        QTest::addColumn<int>("offset");
        QTest::addColumn<double>("hertz");
        const int steps[] = {0, 2, 4, 5, 7, 9, 11, 12};
        for (int k : steps)
            QTest::addRow("offset %d", k) << k << soundtest::keyFrequency(60 + k);
    }
    void eachScaleStepSoundsItsPitch()
    {
        QFETCH(int, offset);
        QFETCH(double, hertz);
        auto synth = newSynth();
        Render r;
        r.append(*synth, 0.1);
        QCOMPARE_LT(r.rmsAt(0, 0.1), 1e-6); // nothing before the first note
        synth->send(midi::noteOn(offset));
        r.append(*synth, 0.5);
        QCOMPARE_GT(r.rmsAt(0.1, 0.5), 1e-3);
        const double f = r.pitchAt(0.25);
        QVERIFY2(std::abs(f - hertz) < 3.0,
                 qPrintable(QString("measured %1 Hz, expected %2 Hz").arg(f).arg(hertz)));
    }

    // The exact sequence a drill sends for the melody 0, 12, 0, 7, 12: note on
    // for the first key, then note off of middle C and note on for each key.
    void drillMelodyRendersItsNotes()
    {
        const int melody[] = {0, 12, 0, 7, 12};
        const double noteLength = 0.6;
        auto synth = newSynth();
        Render r;
        for (int key = 1; key <= 5; ++key) {
            if (key > 1)
                synth->send(midi::noteOff());
            synth->send(midi::noteOn(melody[key - 1]));
            r.append(*synth, noteLength);
        }
        QCOMPARE(r.left.size(), size_t(5 * int(noteLength * kRate)));
        for (int i = 0; i < 5; ++i) {
            const double expected = soundtest::keyFrequency(60 + melody[i]);
            const double f = r.pitchAt(i * noteLength + 0.2);
            QVERIFY2(std::abs(f - expected) < 3.0,
                     qPrintable(QString("note %1: measured %2 Hz, expected %3 Hz")
                                    .arg(i + 1).arg(f).arg(expected)));
        }
    }

    // The reset at exit: all notes off silences every note, including those the
    // middle-C note off leaves sounding.
    void resetSilencesEveryNote()
    {
        auto synth = newSynth();
        Render r;
        synth->send(midi::noteOn(7));
        synth->send(midi::noteOn(12));
        r.append(*synth, 0.3);
        synth->send(midi::noteOff()); // names middle C: both notes go on
        r.append(*synth, 0.3);
        QCOMPARE_GT(r.rmsAt(0.4, 0.2), 1e-3);
        synth->reset();
        r.append(*synth, 1.5);
        QCOMPARE_LT(r.rmsAt(1.6, 0.5), 1e-5);
    }

    void brokenSoundFontsAreRefused_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("not a soundfont") << QByteArray("RIFF\x10\0\0\0WAVEfmt ", 16);
        QTest::newRow("missing file") << QByteArray("-");
    }
    void brokenSoundFontsAreRefused()
    {
        QFETCH(QByteArray, content);
        QTemporaryDir dir;
        QString path = dir.filePath("bad.sf2");
        if (content != "-") {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        QVERIFY(!sound::MelodySynth::create(path.toStdString(), kRate));
        QVERIFY(!sound::MelodySynth::create(std::string(), kRate));
    }
};

QTEST_GUILESS_MAIN(TestMelodySynth)
#include "tst_melody_synth.moc"
