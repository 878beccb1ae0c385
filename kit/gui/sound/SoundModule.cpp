// The sound player, a module of its own: Qt Multimedia and the audio and network libraries it
// brings load with the program's first sound (kit/gui/QtGateway.cpp opens this module), not with
// the program.

#include <QAudioDevice>
#include <QAudioOutput>
#include <QCoreApplication>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QString>
#include <QUrl>

// Plays a sound file (a local path in the system's encoding) without waiting; nothing plays
// without an audio device.
extern "C" __attribute__((visibility("default"))) void vt_play_sound(const char* path)
{
    if (!path || !QCoreApplication::instance() || QMediaDevices::audioOutputs().isEmpty())
        return;
    auto* player = new QMediaPlayer(QCoreApplication::instance());
    auto* out = new QAudioOutput(player);
    player->setAudioOutput(out);
    QObject::connect(player, &QMediaPlayer::playbackStateChanged, player, [player](QMediaPlayer::PlaybackState s) {
        if (s == QMediaPlayer::StoppedState)
            player->deleteLater();
    });
    QObject::connect(player, &QMediaPlayer::errorOccurred, player, [player] { player->deleteLater(); });
    player->setSource(QUrl::fromLocalFile(QString::fromLocal8Bit(path)));
    player->play();
}
