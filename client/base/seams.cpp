/*
 * Holds the program's side effects (leaving the process, opening a target, the save dialog,
 * waiting and sound) behind replaceable hooks. Each call uses its hook when one is set and
 * otherwise does the default work. The hooks are plain globals, and setting an empty one brings
 * the default back.
 */
#include "seams.h"

#include "ses.h"

#include <QProcess>
#include <QThread>
#include <QUrl>
#include <cstdio>
#include <cstdlib>

namespace vlm {

namespace {
ExitHook g_exit;
ShellHook g_shell;
SaveDialogHook g_save;
WaitHook g_wait;
SoundHook g_sound;
}  // namespace

void SurecSonlandir(int kod) {
  if (g_exit) {
    g_exit(kod);
    return;
  }
  std::fflush(stdout);
  std::fflush(stderr);
  // std::_Exit runs no atexit handlers or static destructors, so the standard streams are flushed
  // first.
  std::_Exit(kod);
}
void setExitHook(ExitHook hook) {
  g_exit = std::move(hook);
}

void KabukAc(const QString& hedef, const QString& parametreler) {
  if (g_shell) {
    g_shell(hedef, parametreler);
    return;
  }
  // Without parameters, the target goes to xdg-open, the desktop's opener. Otherwise it is started
  // as a program with its parameters split the way a shell would split them.
  if (parametreler.isEmpty())
    QProcess::startDetached(QStringLiteral("xdg-open"), {hedef});
  else
    QProcess::startDetached(hedef, QProcess::splitCommand(parametreler));
}
void setShellHook(ShellHook hook) {
  g_shell = std::move(hook);
}

QString KaydetDiyalogu(const SaveDialogRequest& istek) {
  // Without a hook, no dialog is shown and the path is empty.
  return g_save ? g_save(istek) : QString();
}
void setSaveDialogHook(SaveDialogHook hook) {
  g_save = std::move(hook);
}

void Bekle(int milisaniye) {
  if (g_wait) {
    g_wait(milisaniye);
    return;
  }
  // Blocks the calling thread.
  QThread::msleep(static_cast<unsigned long>(milisaniye));
}
void setWaitHook(WaitHook hook) {
  g_wait = std::move(hook);
}

void SesCal(const QString& olay) {
  if (g_sound) {
    g_sound(olay);
    return;
  }
  SesiCal(olay);
}
void setSoundHook(SoundHook hook) {
  g_sound = std::move(hook);
}

}  // namespace vlm
