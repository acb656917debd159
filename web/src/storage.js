// The student's text in the browser's storage: written at every change, read
// back at start, so that a reload, a closed tab or a crash loses nothing.
const textKey = 'vorn.source.text';
const nameKey = 'vorn.source.name';
const backupKey = 'vorn.source.replaced';

function read(key, fallback) {
  try {
    return localStorage.getItem(key) ?? fallback;
  } catch {
    return fallback;
  }
}

function write(key, value) {
  try {
    localStorage.setItem(key, value);
    return true;
  } catch {
    return false;  // storage full or refused: the page goes on
  }
}

export const storedSource = () => ({ text: read(textKey, null), name: read(nameKey, 'program.vasm') });
export const keepSource = (text) => write(textKey, text);
export const keepName = (name) => write(nameKey, name);
// The text that opening another file replaced, kept beside the new one.
export const keepReplaced = (text) => write(backupKey, text);
