// The player's folder as the browser keeps it: Emscripten's IDBFS stores each file of the mounted
// folder as one IndexedDB record ({timestamp, mode, contents}) keyed by its path, in a database named
// after the folder. These run in a page of the game's origin.
export const SAVE_FOLDER = '/home/web_user/.local/share/tilerush';

/** Every record under the folder: {path: text} for files, {path: null} for folders. */
export function readSaves(page, folder = SAVE_FOLDER) {
  return page.evaluate((name) => new Promise((resolve, reject) => {
    const open = indexedDB.open(name);
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const db = open.result;
      if (!db.objectStoreNames.contains('FILE_DATA')) {
        db.close();
        resolve({});
        return;
      }
      const result = {};
      const cursor = db.transaction('FILE_DATA').objectStore('FILE_DATA').openCursor();
      cursor.onerror = () => reject(cursor.error);
      cursor.onsuccess = () => {
        const c = cursor.result;
        if (!c) {
          db.close();
          resolve(result);
          return;
        }
        result[c.key] = c.value.contents ? new TextDecoder().decode(c.value.contents) : null;
        c.continue();
      };
    };
  }), folder);
}

/** Replaces (or adds) one file's bytes, as if the browser's storage had damaged it. */
export function writeSave(page, path, text, folder = SAVE_FOLDER) {
  return page.evaluate((name, key, body) => new Promise((resolve, reject) => {
    const open = indexedDB.open(name);
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const db = open.result;
      const tx = db.transaction('FILE_DATA', 'readwrite');
      tx.objectStore('FILE_DATA').put(
        { timestamp: new Date(), mode: 0o100666, contents: new TextEncoder().encode(body) }, key);
      tx.oncomplete = () => { db.close(); resolve(); };
      tx.onerror = () => reject(tx.error);
    };
  }), folder, path, text);
}
