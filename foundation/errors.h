#pragma once

#include <QString>
#include <exception>

// Errors are exceptions carrying the message text the user is shown.
class TKVLError : public std::exception
{
public:
    explicit TKVLError(QString astrMessage)
        : mstrMessage(std::move(astrMessage)), mbytUtf8(mstrMessage.toUtf8())
    {
    }
    const QString& Message() const noexcept { return mstrMessage; }
    const char* what() const noexcept override { return mbytUtf8.constData(); }

private:
    QString mstrMessage;
    QByteArray mbytUtf8;
};

// A text that does not follow the data object grammar.
class TKVLParseError : public TKVLError
{
public:
    using TKVLError::TKVLError;
};

// "Invalid find path." and "Invalid write path.".
class TKVLPathError : public TKVLError
{
public:
    using TKVLError::TKVLError;
};

// A text that cannot be read as the number, integer, boolean or colour asked for.
class TKVLConvertError : public TKVLError
{
public:
    using TKVLError::TKVLError;
};

// An array position outside the array, or an absent key given to Remove.
class TKVLIndexError : public TKVLError
{
public:
    using TKVLError::TKVLError;
};
