#pragma once
// The exported calls into the host's Facebook class "com/brelolab/library/FacebookWrapper". Each
// makes exactly one static call; a missing class or method answers false or "".

// The login itself, for the game's own use. The exported name "login" is also a function of the
// C library on Linux, which can win the symbol lookup inside a shared library; so the game calls
// this one, and a shared library holding the bridge binds its own symbols first
// (-Bsymbolic-functions).
namespace FacebookCalls {
void login();
}

extern "C" {

bool getLoginStatus();  // "getLoginStatus" ()Z
void login();           // "login" ()V
// "getFirstName" ()String. The answer is a copy the caller owns and releases with free(); it is
// never null ("" when the host has no answer).
char* getFBFirstName();
void shareCurrentApp(const char* title, const char* imageUrl);  // "share" (String, String)V

}  // extern "C"
