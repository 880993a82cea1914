#include "core/Autostart.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace tavo::core::autostart {

namespace {

QString configHome()
{
    const QString xdg = qEnvironmentVariable("XDG_CONFIG_HOME");
    // The XDG base directory rules: a relative path in the variable is invalid and ignored.
    if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg))
        return xdg;
    return QDir::homePath() + QStringLiteral("/.config");
}

Status cannotWrite(const QString &detail)
{
    return Status::failure(QStringLiteral("امکان ثبت اجراي خودکار برنامه هنگام شروع سيستم وجود ندارد."), detail);
}

} // namespace

QString entryPath()
{
    return configHome() + QStringLiteral("/autostart/tavo-transport.desktop");
}

QStringList command(const QString &program, const QString &dataFolder)
{
    QStringList args{program};
    if (!dataFolder.isEmpty())
        args << QStringLiteral("--data-dir") << dataFolder;
    return args;
}

QString execArgument(const QString &argument)
{
    // Desktop entry Exec rules: an argument with a reserved character is put in double quotes,
    // inside which " ` $ and \ take a backslash; '%' is always doubled. The whole value is then a
    // string value, whose own escaping doubles every backslash once more.
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    bool quote = argument.isEmpty();
    for (const QChar c : argument)
        quote = quote || reserved.contains(c);
    QString out;
    for (const QChar c : argument) {
        if (c == u'%')
            out += QStringLiteral("%%");
        else if (quote && (c == u'"' || c == u'`' || c == u'$' || c == u'\\'))
            out += u'\\' + QString(c);
        else
            out += c;
    }
    if (quote)
        out = u'"' + out + u'"';
    out.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    out.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    out.replace(QLatin1Char('\t'), QStringLiteral("\\t"));
    return out;
}

QString entryText(const QStringList &command)
{
    QStringList exec;
    for (const QString &arg : command)
        exec << execArgument(arg);
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Version=1.0\n"
                          "Name=Tavo Transport\n"
                          "Name[fa]=نرم افزار حمل و نقل تاوو\n"
                          "Comment=Road-freight office\n"
                          "Exec=%1\n"
                          "Terminal=false\n"
                          "X-GNOME-Autostart-enabled=true\n")
        .arg(exec.join(QLatin1Char(' ')));
}

Status enable(const QString &program, const QString &dataFolder)
{
    const QString path = entryPath();
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return cannotWrite(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return cannotWrite(file.errorString());
    file.write(entryText(command(program, dataFolder)).toUtf8());
    if (!file.commit())
        return cannotWrite(file.errorString());
    return Status::success();
}

Status disable()
{
    QFile file(entryPath());
    if (file.exists() && !file.remove())
        return cannotWrite(file.errorString());
    return Status::success();
}

Status apply(bool enabled, const QString &program, const QString &dataFolder)
{
    return enabled ? enable(program, dataFolder) : disable();
}

bool isEnabled()
{
    return QFileInfo::exists(entryPath());
}

} // namespace tavo::core::autostart
