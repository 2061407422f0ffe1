/*
 * winreg.h - the registry as qxwin provides it: keys under the predefined roots, string and
 * byte values, with Windows' ERROR_* results.
 *
 * On POSIX hosts the registry is a per-user store (one text file under the user's configuration
 * directory, $XDG_CONFIG_HOME/qxwin/registry). HKEY_LOCAL_MACHINE is kept in that same store, so
 * a "machine-wide" entry is seen only by the user who wrote it. HKEY_CLASSES_ROOT is
 * HKEY_LOCAL_MACHINE\SOFTWARE\Classes. Key and value names ignore ASCII case (Big5 trail bytes
 * are never folded) and keep the case they were created with.
 */
#ifndef QXWIN_WINREG_H
#define QXWIN_WINREG_H

#include <windef.h>
#include <winbase.h>

DECLARE_HANDLE(HKEY);
typedef HKEY *PHKEY;
typedef LONG LSTATUS;
typedef DWORD REGSAM;

/* Predefined keys, sign-extended as on 64-bit Windows. */
#ifdef __cplusplus
#define QX_PREDEFINED_HKEY(n) reinterpret_cast<HKEY>(static_cast<LONG_PTR>(static_cast<LONG>(n)))
#else
#define QX_PREDEFINED_HKEY(n) ((HKEY)(LONG_PTR)(LONG)(n))
#endif
#define HKEY_CLASSES_ROOT QX_PREDEFINED_HKEY(0x80000000)
#define HKEY_CURRENT_USER QX_PREDEFINED_HKEY(0x80000001)
#define HKEY_LOCAL_MACHINE QX_PREDEFINED_HKEY(0x80000002)

/* Value types. */
#define REG_NONE 0
#define REG_SZ 1
#define REG_EXPAND_SZ 2
#define REG_BINARY 3
#define REG_DWORD 4
#define REG_DWORD_LITTLE_ENDIAN 4
#define REG_DWORD_BIG_ENDIAN 5
#define REG_LINK 6
#define REG_MULTI_SZ 7
#define REG_QWORD 11

/* Access rights of a key handle. */
#define KEY_QUERY_VALUE 0x0001
#define KEY_SET_VALUE 0x0002
#define KEY_CREATE_SUB_KEY 0x0004
#define KEY_ENUMERATE_SUB_KEYS 0x0008
#define KEY_NOTIFY 0x0010
#define KEY_CREATE_LINK 0x0020
#define KEY_WOW64_64KEY 0x0100
#define KEY_WOW64_32KEY 0x0200
#define KEY_READ 0x20019
#define KEY_WRITE 0x20006
#define KEY_EXECUTE 0x20019
#define KEY_ALL_ACCESS 0xF003F

/* RegCreateKeyExA options and dispositions. */
#define REG_OPTION_NON_VOLATILE 0x0000
#define REG_OPTION_VOLATILE 0x0001
#define REG_OPTION_CREATE_LINK 0x0002
#define REG_OPTION_BACKUP_RESTORE 0x0004
#define REG_OPTION_OPEN_LINK 0x0008
#define REG_CREATED_NEW_KEY 1
#define REG_OPENED_EXISTING_KEY 2

/* Results besides those of winbase.h. */
#ifndef ERROR_BAD_PATHNAME
#define ERROR_BAD_PATHNAME 161L
#endif
#ifndef ERROR_MORE_DATA
#define ERROR_MORE_DATA 234L
#endif
#ifndef ERROR_NOACCESS
#define ERROR_NOACCESS 998L
#endif
#define ERROR_BADDB 1009L
#define ERROR_BADKEY 1010L
#define ERROR_CANTOPEN 1011L
#define ERROR_CANTREAD 1012L
#define ERROR_CANTWRITE 1013L
#define ERROR_KEY_DELETED 1018L

/* Opens or creates a key and every missing key on the way. A NULL or empty subKey gives back
 * hKey itself. Result: ERROR_SUCCESS, ERROR_INVALID_HANDLE, ERROR_INVALID_PARAMETER,
 * ERROR_BAD_PATHNAME (a name starting with '\'), ERROR_ACCESS_DENIED (a new key directly under
 * HKEY_LOCAL_MACHINE), ERROR_KEY_DELETED, or a file error of the store. */
WINBASEAPI LSTATUS WINAPI RegCreateKeyA(HKEY hKey, LPCSTR subKey, PHKEY result);
/* As RegCreateKeyA, with the access of the handle given, REG_OPTION_NON_VOLATILE only
 * (REG_OPTION_VOLATILE and REG_OPTION_BACKUP_RESTORE give ERROR_INVALID_PARAMETER: the store
 * keeps every key on disk) and the disposition reported. The class is not kept. */
WINBASEAPI LSTATUS WINAPI RegCreateKeyExA(HKEY hKey, LPCSTR subKey, DWORD reserved, LPSTR keyClass,
                                          DWORD options, REGSAM access,
                                          const LPSECURITY_ATTRIBUTES security, PHKEY result,
                                          LPDWORD disposition);
/* Opens an existing key: ERROR_FILE_NOT_FOUND when it does not exist. On failure *result is
 * NULL. */
WINBASEAPI LSTATUS WINAPI RegOpenKeyA(HKEY hKey, LPCSTR subKey, PHKEY result);
WINBASEAPI LSTATUS WINAPI RegOpenKeyExA(HKEY hKey, LPCSTR subKey, DWORD options, REGSAM access,
                                        PHKEY result);
/* Closes a handle; the predefined keys need no closing. ERROR_INVALID_HANDLE for others. */
WINBASEAPI LSTATUS WINAPI RegCloseKey(HKEY hKey);

/* Stores size bytes of data as the value (NULL or "" names the key's default value); REG_SZ
 * data should count its terminating NUL. Needs KEY_SET_VALUE. Data NULL with a size gives
 * ERROR_NOACCESS. */
WINBASEAPI LSTATUS WINAPI RegSetValueExA(HKEY hKey, LPCSTR valueName, DWORD reserved, DWORD type,
                                         const BYTE *data, DWORD size);
/* Reads a value: its type into *type, its bytes into data and their count into *size. data NULL
 * asks for the size only; a buffer too small gives ERROR_MORE_DATA with *size the size needed.
 * A string stored without its NUL gets one when the buffer has room. Needs KEY_QUERY_VALUE.
 * ERROR_FILE_NOT_FOUND when there is no such value. */
WINBASEAPI LSTATUS WINAPI RegQueryValueExA(HKEY hKey, LPCSTR valueName, LPDWORD reserved,
                                           LPDWORD type, LPBYTE data, LPDWORD size);
/* Deletes a key with its values; a key that has subkeys is refused with ERROR_ACCESS_DENIED, as
 * on Windows NT. subKey "" deletes hKey's own key; NULL gives ERROR_INVALID_PARAMETER. */
WINBASEAPI LSTATUS WINAPI RegDeleteKeyA(HKEY hKey, LPCSTR subKey);
/* Deletes one value (NULL or "" the default value). Needs KEY_SET_VALUE. */
WINBASEAPI LSTATUS WINAPI RegDeleteValueA(HKEY hKey, LPCSTR valueName);

#endif
