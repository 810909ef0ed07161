// The browser test's results: one line a check, a closing "N passed, N failed".
let passed = 0, failed = 0, skipped = 0;

export function check(name, ok, detail = '') {
  if (ok) ++passed; else ++failed;
  console.log(`${ok ? 'ok  ' : 'FAIL'} - ${name}${detail ? ': ' + detail : ''}`);
  return ok;
}

export function skip(name, why) {
  ++skipped;
  console.log(`skip - ${name}: ${why}`);
}

export function note(text) { console.log(`     (${text})`); }

export function finish(code) {
  if (skipped) console.log(`${skipped} skipped`);
  console.log(`${passed} passed, ${failed} failed`);
  process.exit(code ?? (failed ? 1 : 0));
}
