for file in *.log; do
  if [ -s "$file" ]; then
    gzip -9 "$file"
  fi
done
