#pragma once
// The exported calls into the host's Facebook class "com/brelolab/library/FacebookWrapper". Each
// makes exactly one static call; a missing class or method answers false or "".

extern "C" {

bool getLoginStatus();  // "getLoginStatus" ()Z
void login();           // "login" ()V
// "getFirstName" ()String. The answer is a copy the caller owns and releases with free(); it is
// never null ("" when the host has no answer).
char* getFBFirstName();
void shareCurrentApp(const char* title, const char* imageUrl);  // "share" (String, String)V

}  // extern "C"
