// A strict JSON reader for tests: what a script's parser (PowerShell's
// ConvertFrom-Json, Python's json) would make of a program's output. RFC
// 8259: one value, nothing after it but blanks; no comments, no trailing
// commas, no control characters in strings, \u escapes with their pairs.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

struct JsonValue
{
    enum Kind
    {
        Null,
        Boolean,
        Number,
        String,
        Array,
        Object,
    };
    Kind kind = Null;
    bool boolean = false;
    double number = 0;
    std::string text; // a string's characters, UTF-8
    std::vector<JsonValue> items;
    std::map<std::string, JsonValue> members;
    std::vector<std::string> order; // the members' names as written
};

// False, with error saying where and why, for anything that is not exactly
// one JSON value, or an object that names a member twice.
bool ParseJson(const std::string& text, JsonValue& value, std::string& error);
